#include "account/dialog_real_name.h"

#include <string_view>

#include "account/login.h"
#include "account/real_name_digest.h"
#include "account/real_name_requests.h"
#include "account/string_switch.h"
#include "data/localization_manager.h"
#include "data/settings.h"
#include "menus/public_manager_fun.h"
#include "platform/base/log.h"
#include "platform/scene/transform.h"
#include "platform/services/prefs.h"
#include "platform/services/system.h"
#include "table/sound_manager.h"
#include "ui/scene_makers.h"

namespace account {
namespace {

using plat::Color;
using plat::GameObject;
using plat::Image;
using plat::Text;
using plat::TextAnchor;
using plat::Vec2;
using namespace scene_makers;

// Blanks a player may type or paste into a field: ASCII white space, the no-break space and the
// ideographic space of Chinese input methods.
std::string RemoveBlanks(std::string_view text) {
  static constexpr std::string_view kWide[] = {"\u00a0", "\u3000"};
  std::string out;
  for (size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f') {
      ++i;
      continue;
    }
    bool wide = false;
    for (std::string_view w : kWide)
      if (text.substr(i, w.size()) == w) {
        i += w.size();
        wide = true;
        break;
      }
    if (wide) continue;
    out += c;
    ++i;
  }
  return out;
}

// The number's last character, when it is no digit, is taken for the check character "X" (a
// lower-case "x", or a slip of the keyboard that the number check then judges).
void FixCheckCharacter(std::string& id) {
  if (id.empty()) return;
  const char last = id.back();
  if (last >= '0' && last <= '9') return;
  size_t start = id.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(id[start]) & 0xC0) == 0x80) --start;
  id.resize(start);
  id.push_back('X');
}

std::string ErrorName(plat::HttpError error) {
  switch (error) {
    case plat::HttpError::None:
      return "none";
    case plat::HttpError::Timeout:
      return "time-out";
    case plat::HttpError::Connect:
      return "no connection";
    case plat::HttpError::Resolve:
      return "unknown host";
    case plat::HttpError::Aborted:
      return "stopped";
    case plat::HttpError::BadUrl:
      return "bad address";
    case plat::HttpError::Tls:
      return "certificate or TLS failure";
    case plat::HttpError::TooLarge:
      return "answer too large";
    case plat::HttpError::Redirect:
      return "redirect refused";
    case plat::HttpError::Other:
      break;
  }
  return "other failure";
}

// What went wrong with a request, for the log: the kind and the status, never the body or the
// fields (they carry the pair).
void LogFailure(const char* service, const plat::HttpResponse& r) {
  std::string line = std::string("RealName: the ") + service + " service gave no answer (";
  // The status alone: a redirect's address could carry anything.
  if (r.result == plat::HttpResult::ProtocolError)
    line += "HTTP status " + std::to_string(r.status);
  else if (r.error == plat::HttpError::Redirect && r.status != 0)
    line += "redirect refused, HTTP status " + std::to_string(r.status);
  else
    line += ErrorName(r.error);
  plat::LogWarning(line + ")");
}

GameObject* AddInputField(const std::string& name, GameObject* parent, Vec2 pos,
                          const std::string& hint, plat::InputField*& field, Text*& shown) {
  Image* box = AddImage(name, parent, pos, {400, 64}, "UI/white", Color{1.0f, 0.98f, 0.92f, 1});
  shown =
      AddLabel("Text", box->gameObject(), {0, 0}, {376, 64}, "", 28, kInk, TextAnchor::MiddleLeft);
  Text* placeholder = AddLabel("Placeholder", box->gameObject(), {0, 0}, {376, 64}, hint, 26,
                               Color{0.55f, 0.5f, 0.45f, 1}, TextAnchor::MiddleLeft);
  field = box->gameObject()->AddComponent<plat::InputField>();
  field->textComponent = shown;
  field->placeholder = placeholder;
  field->characterLimit = 32;
  return box->gameObject();
}

}  // namespace

// ---- Building ----

void BuildDialogRealName(GameObject* complianceNode) {
  if (!complianceNode) {
    plat::LogError("RealName: no ComplianceNode to build the dialog under");
    return;
  }
  RealNameDigest::ScrubStoredPairs();

  GameObject* root = Node("DialogRealName", complianceNode);
  Stretch(root);
  AddShade(root, 0.6f);
  Image* frame = AddArt("Frame", root, {0, 40}, {472, 312}, "UI/dialog_bg");
  GameObject* f = frame->gameObject();
  AddLabel("Caption", f, {0, 158}, {560, 56}, "实名认证", 36, kInk);
  AddLabel("Note", f, {0, 112}, {560, 40}, "根据国家规定，进入游戏前需完成实名认证", 22, kInk);
  AddLabel("NameLabel", f, {-228, 44}, {120, 64}, "姓名", 28, kInk, TextAnchor::MiddleRight);
  AddLabel("IdLabel", f, {-228, -36}, {120, 64}, "身份证号", 28, kInk, TextAnchor::MiddleRight);

  DialogRealName* dialog = root->AddComponent<DialogRealName>();
  plat::InputField* nameField = nullptr;
  plat::InputField* idField = nullptr;
  Text* nameText = nullptr;
  Text* idText = nullptr;
  AddInputField("InputName", f, {60, 44}, "请输入真实姓名", nameField, nameText);
  AddInputField("InputID", f, {60, -36}, "请输入身份证号", idField, idText);
  GameObject* submit =
      AddTextButton("btn_toAuthentication", f, {0, -132}, {166, 66}, "UI/btn_red", "提交认证");

  GameObject* waiting = Node("obj_waiting", root);
  Stretch(waiting);
  AddShade(waiting, 0.35f);
  Image* plaque =
      AddImage("Plaque", waiting, {0, 40}, {440, 84}, "UI/white", Color{0, 0, 0, 0.75f});
  AddLabel("Text", plaque->gameObject(), {0, 0}, {420, 60}, "正在认证，请稍候…", 30,
           Color::White());
  waiting->SetActive(false);

  GameObject* tips = Node("TipsNode", complianceNode, {0, -400}, {720, 200});

  dialog->TipsNode = tips;
  dialog->text_name = nameText;
  dialog->text_id = idText;
  dialog->btn_toAuthentication = submit->AddComponent<plat::Button>();
  dialog->input_inputField = {nameField, idField};
  dialog->obj_waiting = waiting;
  dialog->ChinaRealNameURL =
      realname::ServiceUrl(settings_key::kRealNameNationalHost, realname::kNationalPath)
          .value_or("");
  dialog->HalvornRealNameURL =
      realname::ServiceUrl(settings_key::kRealNameMakerHost, realname::kMakerPath).value_or("");
}

// ---- Lifecycle ----

void DialogRealName::Awake() {
  if (btn_toAuthentication)
    btn_toAuthentication->onClick.AddListener(lifeRef(), [this] {
      if (auto* s = SoundManager::Ins()) s->PlayBtnSound();
      ToAuthentication();
    });
  if (input_inputField.size() >= 2) {
    if (input_inputField[0])
      input_inputField[0]->onEndEdit.AddListener(lifeRef(), [this](std::string text) {
        str_name = text;
        if (text_name) text_name->text = text;
      });
    if (input_inputField[1])
      input_inputField[1]->onEndEdit.AddListener(lifeRef(), [this](std::string text) {
        str_id = text;
        if (text_id) text_id->text = text;
      });
  }
}

void DialogRealName::OnDisable() {
  // The background steps stop with the object; the request they waited for goes too, and the
  // dialog comes back idle if it is shown again.
  request_.Abort();
  if (waiting_) {
    waiting_ = false;
    if (obj_waiting) obj_waiting->SetActive(false);
  }
}

// ---- Submit ----

void DialogRealName::ToAuthentication() {
  if (waiting_) return;  // one request at a time (the overlay keeps taps off meanwhile)

  // 1. Clean-up: every blank goes, from both texts.
  const std::string nameText = input_inputField.size() > 0 && input_inputField[0]
                                   ? input_inputField[0]->text()
                                   : (text_name ? text_name->text : str_name);
  const std::string idText = input_inputField.size() > 1 && input_inputField[1]
                                 ? input_inputField[1]->text()
                                 : (text_id ? text_id->text : str_id);
  str_name = RemoveBlanks(nameText);
  str_id = RemoveBlanks(idText);

  // 2. Both are needed.
  if (str_name.empty() || str_id.empty()) {
    showLocalizedTip("Nmaelose");
    return;
  }

  // 3. A last character that is no digit stands for the check character X.
  FixCheckCharacter(str_id);

  // 4. A pair the maker's service has answered (and not as a minor) is not sent again.
  const std::string nameDigest = RealNameDigest::OfName(str_name);
  const std::string idDigest = RealNameDigest::OfNumber(str_id);
  const std::string answeredName = plat::PlayerPrefs::GetString(kMakerAnsweredPair.nameKey);
  if (!answeredName.empty() && answeredName == nameDigest &&
      plat::PlayerPrefs::GetString(kMakerAnsweredPair.numberKey) == idDigest) {
    AuthenticationRealname(-1);
    return;
  }

  // 5. The birth date inside the number must be readable and plausible.
  const int age = StringSwitch::GetIDIsAudlt(str_id, str_name);
  if (age == -1) {
    showLocalizedTip("id_format_error");
    return;
  }
  if (age == -2) {
    showLocalizedTip("name_empty");
    return;
  }

  // 6. The name's characters and the number's check character.
  if (!StringSwitch::IsValidName(str_name) || !StringSwitch::IsValidNumber(str_id)) {
    AuthenticationRealname(-1);
    return;
  }

  // 7. Waiting from here on.
  if (obj_waiting) obj_waiting->SetActive(true);
  waiting_ = true;
  const std::uint64_t attempt = ++attempt_;
  const std::string device = StringSwitch::Md5Sum(plat::DeviceUniqueIdentifier());

  // 8. Which service: a new pair goes to the national check twice, then to the maker's.
  const std::string firstName = plat::PlayerPrefs::GetString(kFirstNationalPair.nameKey);
  const std::string firstId = plat::PlayerPrefs::GetString(kFirstNationalPair.numberKey);
  const std::string secondName = plat::PlayerPrefs::GetString(kSecondNationalPair.nameKey);
  bool national = true;
  if (firstName.empty() || firstName != nameDigest || firstId != idDigest) {
    plat::PlayerPrefs::SetString(kFirstNationalPair.nameKey, nameDigest);
    plat::PlayerPrefs::SetString(kFirstNationalPair.numberKey, idDigest);
    plat::PlayerPrefs::SetString(kSecondNationalPair.nameKey, "");
    plat::PlayerPrefs::SetString(kSecondNationalPair.numberKey, "");
    plat::Log("RealName: a new pair; first national check");
  } else if (secondName.empty()) {
    plat::PlayerPrefs::SetString(kSecondNationalPair.nameKey, nameDigest);
    plat::PlayerPrefs::SetString(kSecondNationalPair.numberKey, idDigest);
    plat::Log("RealName: the same pair again; second national check");
  } else {
    national = false;
    plat::Log("RealName: the same pair a third time or more; the maker's check");
  }
  // The attempt count of a pair survives a restart.
  plat::PlayerPrefs::Save();

  const std::string& url = national ? ChinaRealNameURL : HalvornRealNameURL;
  if (url.empty()) {
    // The address was refused when the dialog was built (it said why then).
    plat::LogWarning("RealName: no https address for the service; nothing is sent");
    GiveResult(attempt, -2);
    return;
  }
  if (national)
    cor_realName = StartCoroutine(NationalRequest(
        url, realname::NationalFields(device, str_name, str_id), str_name, str_id, attempt));
  else
    cor_realName = StartCoroutine(MakerRequest(
        url,
        realname::MakerFields(str_name, str_id,
                              Settings::Instance().GetString(settings_key::kRealNameSignSalt)),
        str_name, str_id, attempt));

  // 9. The watchdog, unless the answer has been given already.
  if (waiting_ && attempt == attempt_) cor_askRealNameTimeOut = StartCoroutine(Watchdog(attempt));
}

// ---- Requests ----

plat::Coroutine DialogRealName::NationalRequest(std::string url, plat::HttpFields fields,
                                                std::string name, std::string id,
                                                std::uint64_t attempt) {
  plat::HttpRequest request =
      plat::HttpClient::Shared().PostForm(url, fields, realname::RequestOptions());
  request_ = request;
  co_await request;
  const plat::HttpResponse& r = request.Response();
  switch (realname::ReadNationalAnswer(r)) {
    case realname::NationalVerdict::Unreachable:
      if (!r.ok())
        LogFailure("national", r);
      else
        plat::LogWarning("RealName: the national service's answer is not the expected JSON");
      GiveResult(attempt, -2);
      break;
    case realname::NationalVerdict::Rejected:
      GiveResult(attempt, -1);
      break;
    case realname::NationalVerdict::Known: {
      const int age = StringSwitch::GetIDIsAudlt(id, name);
      GiveResult(attempt, age == 0 || age == 1 ? age : -1);
      break;
    }
    case realname::NationalVerdict::Pending:
      // No verdict: the watchdog ends the wait.
      plat::Log("RealName: the national service has no verdict yet");
      break;
  }
}

plat::Coroutine DialogRealName::MakerRequest(std::string url, plat::HttpFields fields,
                                             std::string name, std::string id,
                                             std::uint64_t attempt) {
  plat::HttpRequest request =
      plat::HttpClient::Shared().PostForm(url, fields, realname::RequestOptions());
  request_ = request;
  co_await request;
  const plat::HttpResponse& r = request.Response();
  if (!realname::MakerAnswered(r)) {
    LogFailure("maker's", r);
    GiveResult(attempt, -2);
    co_return;
  }
  const int result = realname::ReadMakerAnswer(r);
  if (result == -2) {
    // A proxy's error page or a captive portal is no verdict: the pair stays as it was, so the
    // next submit asks again instead of refusing a true adult for good.
    plat::LogWarning("RealName: the maker's service's answer is not the expected JSON");
    GiveResult(attempt, -2);
    co_return;
  }
  // The service has given its verdict on this pair: it is not sent again (unless it comes back
  // a minor).
  plat::PlayerPrefs::SetString(kMakerAnsweredPair.nameKey, RealNameDigest::OfName(name));
  plat::PlayerPrefs::SetString(kMakerAnsweredPair.numberKey, RealNameDigest::OfNumber(id));
  plat::PlayerPrefs::Save();
  GiveResult(attempt, result);
}

plat::Coroutine DialogRealName::Watchdog(std::uint64_t attempt) {
  co_await plat::WaitForSeconds(kWatchdogSeconds);
  if (attempt != attempt_ || !waiting_) co_return;
  plat::LogWarning("RealName: no result within 7 s; the request is stopped");
  request_.Abort();
  StopCoroutine(cor_realName);
  GiveResult(attempt, -2);
}

void DialogRealName::GiveResult(std::uint64_t attempt, int nResultType) {
  if (attempt != attempt_ || !waiting_) return;  // that attempt has its result already
  AuthenticationRealname(nResultType);
}

// ---- Result ----

void DialogRealName::AuthenticationRealname(int nResultType) {
  // 1. The watchdog and the overlay go; whatever arrives for this attempt later is dropped.
  if (!cor_askRealNameTimeOut.IsDone()) StopCoroutine(cor_askRealNameTimeOut);
  waiting_ = false;
  if (obj_waiting) obj_waiting->SetActive(false);
  plat::Log("RealName: result " + std::to_string(nResultType));

  switch (nResultType) {
    case 0:
      // 2. A minor stays on the dialog; the pair may be sent again.
      showLocalizedTip("minor_restriction");
      plat::PlayerPrefs::SetString(kMakerAnsweredPair.nameKey, "");
      plat::PlayerPrefs::SetString(kMakerAnsweredPair.numberKey, "");
      plat::PlayerPrefs::Save();
      break;
    case 1:
      // 3. A verified adult goes on to the menu, on this start and every later one.
      showLocalizedTip("realname_success");
      plat::PlayerPrefs::SetInt(kCompliancnOkKey, 1);
      plat::PlayerPrefs::Save();
      if (Login* login = Login::Ins()) login->StartLoadingScene();
      gameObject()->SetActive(false);
      break;
    case -2:
      showLocalizedTip("network_failure");
      break;
    default:
      showLocalizedTip("Nmaelose");
      break;
  }
}

void DialogRealName::showTips(const std::string& str) {
  if (!TipsNode) return;
  GameObject* tip = PublicManagerFun::SetTipsText(TipsNode, str);
  if (Text* text = PublicManagerFun::TipText(tip)) text->fontSize = 30;
}

void DialogRealName::showLocalizedTip(const char* key) {
  showTips(LocalizationManager::LocalizedOrKey(key));
}

}  // namespace account
