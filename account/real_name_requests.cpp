#include "account/real_name_requests.h"

#include "account/string_switch.h"
#include "data/settings.h"
#include "platform/base/log.h"
#include "platform/services/json_read.h"

namespace account::realname {
namespace {

std::string& TrustedPem() {
  static std::string pem;
  return pem;
}

// The body as a JSON object, or nothing. Web answers are read with the guarded reader, so a
// hostile body cannot nest deep enough to hurt.
std::optional<nlohmann::json> ReadObject(const plat::HttpResponse& response) {
  std::optional<nlohmann::json> doc = plat::ReadJson(response.body);
  if (!doc || !doc->is_object()) return std::nullopt;
  return doc;
}

// The integer at a path of member names, or nothing when a step is missing or not an integer.
std::optional<long long> IntAt(const nlohmann::json& doc, std::initializer_list<const char*> path) {
  const nlohmann::json* at = &doc;
  for (const char* name : path) {
    if (!at->is_object()) return std::nullopt;
    auto it = at->find(name);
    if (it == at->end()) return std::nullopt;
    at = &*it;
  }
  if (!at->is_number_integer()) return std::nullopt;
  return at->get<long long>();
}

}  // namespace

std::optional<std::string> ServiceUrl(std::string_view hostSetting, std::string_view path) {
  const std::string host = Settings::Instance().GetString(hostSetting);
  if (host.rfind("https://", 0) != 0 || host.size() <= 8) {
    plat::LogError("RealName: the setting '" + std::string(hostSetting) +
                   "' is not an https address; the verification request is refused");
    return std::nullopt;
  }
  return host + std::string(path);
}

plat::HttpOptions RequestOptions() {
  plat::HttpOptions options;
  options.timeoutSeconds = kRequestTimeoutSeconds;
  options.trustedCertificates = TrustedPem();
  // An answer is a few lines of JSON.
  options.maxBodyBytes = 64 * 1024;
  // The form carries a legal name and an identity number: it goes to the configured host and
  // nowhere else, so a redirect is a failed attempt.
  options.followRedirects = false;
  return options;
}

void SetTrustedCertificates(std::string pem) {
  TrustedPem() = std::move(pem);
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

plat::HttpFields NationalFields(std::string_view deviceDigest, std::string_view name,
                                std::string_view number) {
  return {{"ai", std::string(deviceDigest)},
          {"name", std::string(name)},
          {"idNum", UpperAscii(number)}};
}

NationalVerdict ReadNationalAnswer(const plat::HttpResponse& response) {
  if (!response.ok()) return NationalVerdict::Unreachable;
  std::optional<nlohmann::json> doc = ReadObject(response);
  if (!doc) return NationalVerdict::Unreachable;
  std::optional<long long> errcode = IntAt(*doc, {"errcode"});
  if (!errcode) return NationalVerdict::Unreachable;
  if (*errcode != 0) return NationalVerdict::Rejected;
  std::optional<long long> status = IntAt(*doc, {"data", "result", "status"});
  if (!status) return NationalVerdict::Unreachable;
  if (*status == 0 || *status == 1) return NationalVerdict::Known;
  if (*status == 2) return NationalVerdict::Rejected;
  return NationalVerdict::Pending;
}

std::string MakerSign(std::string_view name, std::string_view number, std::string_view salt) {
  return StringSwitch::Md5Sum(std::string(name) + UpperAscii(number) + std::string(salt));
}

plat::HttpFields MakerFields(std::string_view name, std::string_view number,
                             std::string_view salt) {
  return {{"realName", std::string(name)},
          {"cardNo", UpperAscii(number)},
          {"sign", MakerSign(name, number, salt)}};
}

bool MakerAnswered(const plat::HttpResponse& response) {
  return response.ok();
}

int ReadMakerAnswer(const plat::HttpResponse& response) {
  if (!response.ok()) return -2;
  std::optional<nlohmann::json> doc = ReadObject(response);
  if (!doc) return -2;
  std::optional<long long> code = IntAt(*doc, {"code"});
  if (!code) return -2;
  if (*code != 0) return -1;
  const auto data = doc->find("data");
  if (data == doc->end() || !data->is_object()) return -1;
  const auto check = data->find("check");
  if (check == data->end() || !check->is_boolean() || !check->get<bool>()) return -1;
  std::optional<long long> age = IntAt(*data, {"age"});
  if (!age) return -2;
  return *age > 17 ? 1 : 0;
}

}  // namespace account::realname
