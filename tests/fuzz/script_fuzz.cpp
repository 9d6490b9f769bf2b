// The scripted driver's line reader, on a small scene of its own (a button that opens a panel
// and counts its presses in a stored preference, an input field, a delayed call). Lines run
// until the first failure, as a script does; a failure must name the script and the line. A
// `wait` that would take the run past a second of the virtual clock is left out.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "platform/driver/script_driver.h"
#include "platform/scene/application.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/ui_controls.h"
#include "platform/scene/ui_graphics.h"
#include "platform/services/prefs.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

namespace fs = std::filesystem;

constexpr double kMaxWait = 1.0;
fs::path g_folder;

void BuildScene() {
  using namespace plat;
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<CanvasScaler>()->referenceResolution = {540, 960};
  GameObject* button = GameObject::Create("StartButton", canvas);
  button->transform()->SetSizeDelta({200, 80});
  button->AddComponent<Image>()->sprite = "UI/badge";
  Text* label = GameObject::Create("Label", button)->AddComponent<Text>();
  label->text = "开始";
  GameObject* panel = GameObject::Create("Panel", canvas);
  panel->SetActive(false);
  Component* holder = panel->AddComponent<Component>();
  button->AddComponent<Button>()->onClick.AddListener([label, panel, holder] {
    label->text = "再来一局";
    panel->SetActive(true);
    PlayerPrefs::SetInt("clicks", PlayerPrefs::GetInt("clicks") + 1);
    holder->Invoke("Later", 0.5f, [] { PlayerPrefs::SetString("later", "done"); });
  });
  GameObject* field = GameObject::Create("Name", canvas);
  field->transform()->SetSizeDelta({300, 60});
  field->transform()->SetAnchoredPosition({0, -200});
  InputField* input = field->AddComponent<InputField>();
  input->textComponent = GameObject::Create("Typed", field)->AddComponent<Text>();
  input->characterLimit = 8;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ::setenv("SDL_VIDEODRIVER", "dummy", 0);
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  xq_fuzz::QuietLog();
  g_folder = fs::temp_directory_path() / ("xq-fuzz-script-" + std::to_string(getpid()));
  fs::create_directories(g_folder);
  plat::PlayerPrefs::Open((g_folder / "prefs.db").string());
  std::atexit([] {
    plat::PlayerPrefs::Close();
    std::error_code ignored;
    fs::remove_all(g_folder, ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::PlayerPrefs::DeleteAll();
  plat::Application app;
  BuildScene();
  app.Frame();
  std::ostringstream out;
  plat::ScriptDriver driver(
      app, [](const std::string&) { return false; }, out);
  double waited = 0;
  int number = 0;
  for (std::string_view view : xq_fuzz::Lines(xq_fuzz::Text(data, size))) {
    const std::string line(view);
    ++number;
    const size_t start = line.find_first_not_of(" \t");
    if (start != std::string::npos && line.compare(start, 4, "wait") == 0) {
      const double seconds = std::strtod(line.c_str() + start + 4, nullptr);
      if (!(seconds <= kMaxWait - waited)) continue;
      if (seconds > 0) waited += seconds;
    }
    out.str("");
    if (!driver.RunLine(line, number)) {
      const std::string said = out.str();
      XQ_FUZZ_CHECK(said.rfind("script:" + std::to_string(number) + ": ", 0) == 0, said);
      break;
    }
    if (app.quitRequested()) break;
  }
  return 0;
}
