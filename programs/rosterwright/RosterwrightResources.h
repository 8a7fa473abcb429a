#pragma once
// Rosterwright's resources: the main dialog, the wait box and the about box,
// the program's icon (drawn by code) and the about item's text. The program
// and the library each carry their own copy.
#include "platform/resources.h"

#include <cstdint>

namespace rosterwright {

constexpr std::int32_t IDD_ABOUTBOX = 100;
constexpr std::int32_t IDS_ABOUTBOX = 101;
constexpr std::int32_t IDD_ROSTERWRIGHT_DIALOG = 102;
constexpr std::int32_t IDR_MAINFRAME = 128;
constexpr std::int32_t IDD_WAIT = 129;
// The about item's system command; the system keeps the low four bits for itself.
constexpr std::uint32_t IDM_ABOUTBOX = 0x0010;

// The main dialog's controls.
constexpr std::int32_t IDC_NEW_ESTAB = 1000;
constexpr std::int32_t IDC_EXPORT_XML = 1001;
constexpr std::int32_t IDC_IMPORT_XML = 1002;
constexpr std::int32_t IDC_ALL = 1003;
constexpr std::int32_t IDC_EQUIPMENT = 1004;
constexpr std::int32_t IDC_WEAPONS = 1005;
constexpr std::int32_t IDC_VEHICLES = 1006;
constexpr std::int32_t IDC_RADIOS = 1007;
constexpr std::int32_t IDC_AMMOS = 1008;
constexpr std::int32_t IDC_OPEN_ESTAB = 1009;
constexpr std::int32_t IDC_FORCES = 1010;
constexpr std::int32_t IDC_FORMATION_EFFECTS = 1011;
constexpr std::int32_t IDC_EXPORT_HTML = 1012;
constexpr std::int32_t IDC_FILE_LABEL = 1013;
constexpr std::int32_t IDC_LOG = 1014;
constexpr std::int32_t IDC_SAVE_ESTAB_AS = 1015;
constexpr std::int32_t IDC_REMOVE_BLANK_PICTURES = 1016;
constexpr std::int32_t IDC_FIX_BOMBARD = 1017;
constexpr std::int32_t IDC_EXPORT_EXA = 1018;
constexpr std::int32_t IDC_IMPORT_EXA = 1019;
// The wait box's text.
constexpr std::int32_t IDC_WAIT_TEXT = 1017;

// The module of the program (searched first) or of the library (after the
// program's own), built on first use.
const platform::ResourceModule& RosterwrightResources(platform::ResourceModuleKind kind);

} // namespace rosterwright
