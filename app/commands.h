// The program's command numbers. Constants only: every subsystem may include
// this header.
#pragma once

#include <cstdint>

#include "ui/core/commands.h"

namespace app {

// The windowing layer's own commands that the program uses.
inline constexpr std::uint16_t cmQuit = ui::cmQuit;
inline constexpr std::uint16_t cmOK = ui::cmOK;
inline constexpr std::uint16_t cmCancel = ui::cmCancel;

// Menu entries. The 35 opening entries are 100-134 and have no names.
inline constexpr std::uint16_t cmFirstOpening = 100;
inline constexpr std::uint16_t cmLastOpening = 134;
inline constexpr std::uint16_t cmAbout = 135;
inline constexpr std::uint16_t cmMoveInput = 136;
inline constexpr std::uint16_t cmShowGames = 137;
inline constexpr std::uint16_t cmGameNew = 138;
inline constexpr std::uint16_t cmGameBrowse = 139;
inline constexpr std::uint16_t cmGameSearch = 140;
inline constexpr std::uint16_t cmDatabaseLoad = 141;
inline constexpr std::uint16_t cmDatabaseSave = 142;

// Buttons of the modeless database dialogs.
inline constexpr std::uint16_t cmBrowseOk = 1000;
inline constexpr std::uint16_t cmBrowseCancel = 1001;
inline constexpr std::uint16_t cmShowGameFile = 1002;
inline constexpr std::uint16_t cmBrowseNext = 1003;
inline constexpr std::uint16_t cmBrowseDelete = 1004;
inline constexpr std::uint16_t cmSearchOk = 1005;
inline constexpr std::uint16_t cmSearchCancel = 1006;
inline constexpr std::uint16_t cmFoundOk = 1011;
inline constexpr std::uint16_t cmFoundCancel = 1012;
inline constexpr std::uint16_t cmFoundNext = 1014;
inline constexpr std::uint16_t cmFoundDelete = 1015;

} // namespace app
