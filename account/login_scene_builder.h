// The login scene "Scenes/LoginScene", the game's first scene.
//
//   account::RegisterLoginScene();                   // once, after the Application exists
//   plat::SceneManager::LoadScene(account::kLoginSceneName);
//
// The scene:
//   KeptManagers      DefineData, PoolManager, JsonManager, LocalizationManager, TimerTools,
//                     SoundManager, kept across scenes (the menu makes them only when no
//                     earlier scene did); the channel manager too, when none lives yet
//   Main Camera
//   Login             the controller (account/login.h)
//   Canvas            its scaler counts the screen's pixels once Login starts
//     BackGround, BackGround_X    the normal and the tall-screen background
//     Stage           everything else, on the 720-wide canvas of the other scenes, scaled to
//                     fit the screen (LoginStage):
//       Logo, shiling (the notice's button, hidden until the channel has started)
//       AccountBtn    the first start's button (hidden), with QQ and WX beside it (hidden)
//       YYB_UserBtn, YYB_PrivacyBtn    the second pair of links, at the foot
//       harmonyText (hidden), otherText    the captions at the foot
//       LoadingBackground   the backdrop while the channel starts and logs in
//       LoadingBar    m_LoadImg (the bar) and Loandnum (its counter); hidden until it runs
//       UserAgreementPanel  the service agreement (hidden): five texts, Toggle, User,
//                     Privacy, Refused, Agree
//       ShiLingPanel  the notice (hidden): shilingImage, shilingText, shilingPanelBtnSure
//       ComplianceNode  the real-name dialog (hidden; account/dialog_real_name.h), stretched
//                     over the stage
//       GameTipObj    the parent of tip toasts
#pragma once

namespace account {

inline constexpr const char* kLoginSceneName = "Scenes/LoginScene";

// The pictures of the age-appropriateness notice.
inline constexpr const char* kShilingDefaultSprite = "UI/login/shiling_8";
inline constexpr const char* kShiling16Sprite = "UI/login/shiling_16";

// Registers the login scene, and the menu's and the table's behind it (idempotent).
void RegisterLoginScene();

}  // namespace account
