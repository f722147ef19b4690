#pragma once
#include "install/installer/installer_state.h"

namespace velna::install {

// The texts of the wizard's pages and boxes, each in Korean and English.
enum class WizardText {
  Welcome,        // 1020, %s: the title
  WelcomeAdvice,  // 1021
  Next,           // 1018
  Cancel,         // 1003
  FolderTitle,    // page 1062's title, after "%s - "
  FolderText,     // 1004, %s: the title
  SpaceNeeded,    // 1006's label
  InstallFolder,  // 1007
  Browse,         // 1001
  Install,        // 1002
  BrowseTitle,
  RemoteFolder,
  BadDrive,          // %s: the root
  RemovableDrive,    // %s: the root
  MissingFolder,     // %s: the folder
  FolderNotCreated,  // %s: the folder
  NoSpace,           // %s: the root
  Installing,        // 1023, %s: the title
  Abort,             // 1012
  SystemUpdates,     // 1027 during the finishing steps
  Progress,          // 1028
  Completed,         // 1037, %s: the title
  Ok,                // 1034
  RestartQuestion,
  RestartDeclined,
  Yes,
  No,
  Retry,
};

const char* WizardTextOf(const InstallerState* state, WizardText which);

// The fatal boxes, English only.
inline constexpr char kInitErrorText[] = "Can't initialize installation.\n\nAborting installation.";
inline constexpr char kCorruptSetupText[] =
    "This install file was corrupted or truncated, Please get a new copy of install "
    "file.\n\nAborting installation.";
inline constexpr char kNoEndInstallFileText[] =
    "Install information file not found.\n\nAborting installation.";
inline constexpr char kMustBeInvokedText[] =
    "This file, Velna packager install module V1.0, must be invoked with proper command line "
    "argument.";

}  // namespace velna::install
