#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace lumivox {

// The user's runtime folder, where lock files and local sockets live:
// $XDG_RUNTIME_DIR when set, else /tmp/lumivox-<uid>, created 0700. The
// fallback is used only when it is a real folder (not a link) owned by the
// user and closed to others; anything else is refused, since another user
// could have planted it. Empty on failure, with why saying what went wrong.
std::optional<std::filesystem::path> userRuntimeDir(std::string* why = nullptr);

// The fallback's rule for any folder: created 0700 when missing; an existing
// one must be a real folder owned by the user, and is closed to others.
std::optional<std::filesystem::path> privateDir(const std::filesystem::path& dir,
                                                std::string* why = nullptr);

} // namespace lumivox
