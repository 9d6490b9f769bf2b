// The two verification services the real-name dialog asks: the national check and the maker's
// own check. Both take a form-encoded POST over HTTPS and answer in JSON.
//
//   std::optional<std::string> url = realname::ServiceUrl(settings_key::kRealNameNationalHost,
//                                                         realname::kNationalPath);
//   plat::HttpRequest r = plat::HttpClient::Shared().PostForm(*url,
//       realname::NationalFields(device, name, id), realname::RequestOptions());
//   realname::NationalVerdict v = realname::ReadNationalAnswer(r.Response());
//
// National service. Fields "ai" (MD5 of the device's identifier), "name", "idNum" (the number
// upper-cased). Answer {"errcode": 0, "data": {"result": {"status": S}}}: S 0 or 1 is a pair the
// register knows (the age then comes from the number itself), 2 a pair it does not; any other
// status is no verdict yet, and the dialog's watchdog ends the wait.
//
// Maker's service. Fields "realName", "cardNo" (upper-cased) and "sign", the MD5 of name +
// number + the signature salt (a setting). Answer {"code": 0, "data": {"check": true, "age": N}}.
//
// Rules: only https addresses are used (anything else is refused with a log line, before a
// request exists); certificates and host names are always checked; no redirect is followed (one
// is a failed attempt, logged by its status alone); each request gives up after 3 s. Nothing
// here logs a name or a number.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/services/http.h"

namespace account::realname {

inline constexpr std::string_view kNationalPath = "/api/rn/check/xmxx";
inline constexpr std::string_view kMakerPath = "/dc1/realName/check";
inline constexpr double kRequestTimeoutSeconds = 3;

// The address of a service: the host setting `hostSetting` + `path`, or nothing (and one log
// line) when the host is not an https address.
std::optional<std::string> ServiceUrl(std::string_view hostSetting, std::string_view path);

// Options of every verification request: the time-out, and the certificates to trust.
plat::HttpOptions RequestOptions();
// Certificates (PEM) the requests trust instead of the system's store; empty: the system's
// store. For a test server with a certificate of its own; host names are checked either way.
void SetTrustedCertificates(std::string pem);

// ASCII letters upper-cased, everything else as it is.
std::string UpperAscii(std::string_view text);

// National service
plat::HttpFields NationalFields(std::string_view deviceDigest, std::string_view name,
                                std::string_view number);
enum class NationalVerdict {
  Unreachable,  // no answer, an HTTP error, or a body that is not the expected JSON
  Rejected,     // "errcode" not 0, or status 2
  Known,        // status 0 or 1: the register knows the pair
  Pending,      // any other status: no verdict
};
NationalVerdict ReadNationalAnswer(const plat::HttpResponse& response);

// Maker's service
std::string MakerSign(std::string_view name, std::string_view number, std::string_view salt);
plat::HttpFields MakerFields(std::string_view name, std::string_view number, std::string_view salt);
// Whether an answer came at all (a status below 400): only then has the service seen the pair.
bool MakerAnswered(const plat::HttpResponse& response);
// The result code of an answer: 1 adult, 0 minor, -1 rejected, -2 unreachable or not the
// expected JSON.
int ReadMakerAnswer(const plat::HttpResponse& response);

}  // namespace account::realname
