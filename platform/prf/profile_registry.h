// The profiles a process has open, by handle: those PrfOpenProfile opened,
// and the user and system profiles in the system directory, which need no
// opening. The paths code reads the drive table and library path from the
// system profile through here.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "dos/result.h"
#include "os2/base.h"
#include "prf/profile.h"

namespace os2 {

// File names of the user and system profiles inside the system directory.
inline constexpr const char* kUserProfileName = "OS2.INI";
inline constexpr const char* kSystemProfileName = "OS2SYS.INI";

DosResult<HINI> open_profile(std::string_view name);
// Writes the profile back and forgets the handle, whether or not the
// write-back succeeded.
DosStatus close_profile(HINI hini);

// The profile behind an opened handle or HINI_USERPROFILE /
// HINI_SYSTEMPROFILE; PRFERR_FILE_NOT_OPENED and friends otherwise.
DosResult<std::shared_ptr<Profile>> profile_for(HINI hini);

// A string value of the system profile without its terminating zero, or
// nothing when absent or the profile cannot be read.
std::optional<std::string> system_profile_string(const std::string& app, const std::string& key);

// Every key of one application of the system profile, read in one go.
KeyMap system_profile_app(const std::string& app);

// A stored value as a string: up to its first zero.
std::string value_as_string(const Bytes& value);

}  // namespace os2
