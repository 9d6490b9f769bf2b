// The game scene "Scenes/GameScene" and the templates the table opens ("prefabs/...").
//
//   Index
//     RegisterGameScene   game_scene_builder.cpp: BuildGameScene puts the scene together
//                         region by region (camera, managers, canvas, title row, head panels,
//                         bottom menu, board, replay controls, level menu, overlays), each a
//                         builder of its own that hands its objects to the interface
//     The templates       game_scene_templates.cpp (the list at the end of this comment)
//     Shared parts        game_scene_parts.h: the art scale, colours, template paths and the
//                         small makers of objects both files use
//
//   RegisterGameScene();                             // once, after the Application exists
//   plat::SceneManager::LoadScene(kGameSceneName);
//
// The scene, on a 720 x 1280 reference canvas (a 540 x 960 phone shows it at 3/4):
//   Main Camera       Camera (CamreaController: the whole screen)
//   Managers          DefineData, PoolManager, SoundManager, JsonManager, LocalizationManager,
//                     TimerTools (each only when none is kept from an earlier scene)
//   GamePad           the board controller
//   Canvas            GamePadUI and everything drawn, over the whole screen; the interface fits
//                     the 720 x 1280 table into the window at the largest scale that shows all of
//                     it (the title row is held to the top, the menu row to the foot):
//     Background, Titles (title image; its "Text", the gold count "GoldNum": a tap opens the
//     shop, GoldScripts), BackBtn,
//     HeadPanel (HeadPanelPlayer1 / HeadPanelPlayer2 with "payer_1" / "payer_2", "text_1" the
//     clock, "text_2" the name), Pad (the board image; "Pos" with the 90 points
//     "ImagePos_x_y", "Chess" with the 32 pieces, the last-move markers, MovePosItem),
//     ShowAni, QipuTitle, MenuShade, DownMenu (MenuBg, MenuPanel: "exit", "huiqi", "tips",
//     "restart", "setting"), QipuDownlist (move strip, the three replay buttons),
//     AILevelPanel (AIGameMenu), PublicPanel, ShopNode (the shop and its board preview), LogBtn,
//     ProGressImg (the fade)
//
// Board points: point (x, y), x 3..11 and y 3..12, sits at (74.67 (x - 7), 74.67 (7.5 - y))
// inside "Pad", so the unturned board shows Black's back rank (y = 3) at the top and Red at the
// bottom. Pieces are "Image_RedItem_Ju1" ... "Image_BlackItem_Bin5", object tag "red" or
// "black" by their colour, each with a Tag and two child images: 0 the shadow, 1 the face.
//
// Templates registered here:
//   prefabs/NewWinOrLose/NewWinOrLose   ranked and matched results (NewWinOrlose)
//   prefabs/WinOrLoss/WinOrLoss         the older result panel over the board picture
//   prefabs/Tips/Tips                   the confirmation dialog
//   prefabs/Effect/chi, jiangjun, juesha (and _tw), TipLife   the effects and the tip toast
//   prefabs/NewUIBtn                    the resign button
//   (prefabs/Setting/Setting, opened by the settings button, is registered with the menus)
//   prefabs/MatchAni/GameMatchPanel     the matchmaking presentation of matched games
//                                       (GameMatchPanel; its doors "StartAmni" with MatchAni)
#pragma once

#include <string>

inline constexpr const char* kGameSceneName = "Scenes/GameScene";

// Registers the scene builder and the templates with the current Application (idempotent).
void RegisterGameScene();
