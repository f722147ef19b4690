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
  Caption,            // %s: the title
  ExistingFolder,     // 1014 of the replace query, %s: the folder
  ReplaceQuestion,    // 1016
  NoMoreQuery,        // 1013
  AmbiguousAnswer,    // at the terminal: %s a letter typed, %s the answers it begins
  // The fatal boxes, English only (both texts of the pair the same).
  InitError,
  CorruptSetup,
  NoEndInstallFile,
  MustBeInvoked,
  AlreadyRunning,
  PathTaken,  // %s: the path
  LogNotWritten,  // %s: the run's log
  NoHome,           // why a start fails: no home folder
  DataPathTooLong,  // why a start fails: the per-user folder's path
  FolderUnusable,   // %s: the folder typed or made up
  FolderTooDeep,    // %s: the folder, below which the setup's longest name does not fit
  NameUnreadable,   // the setup's own name has no Windows form and its volumes cannot be found
  NotWritten,       // why a start fails: %s, a file it could not write
  InfoNotWritten,   // %s: the run's copy of the install information
  SetupUnreadable,  // why a start fails: %s the setup file, %s the system's reason
  NameUnkept,       // %s: a folder, a name in whose path ends in a blank or holds a line break
  InfoNotRead,      // %s: the run's copy of the install information
};

const char* WizardTextOf(const InstallerState* state, WizardText which);

}  // namespace velna::install
