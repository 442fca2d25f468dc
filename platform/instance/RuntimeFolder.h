// The folder that holds the single-instance lock and socket: one that only this user can reach,
// so no other user can take the name first, plant a link there or talk to the socket.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace platform::instance {

// True when `path` is absolute and names (without following a link) a directory owned by
// `owner` with no permission bits for group or others. Otherwise false and why in `why`.
bool IsPrivateFolder(const std::string& path, uid_t owner, std::string* why);

// True when `path` is a private folder (as above) in which this process may also create files.
bool IsUsableFolder(const std::string& path, uid_t owner, std::string* why);

// The folder to use: `xdgRuntimeDir` (the value of $XDG_RUNTIME_DIR, may be null) when it is a
// usable folder; else `<tmpRoot>/norvale-<owner>`, created with mode 0700 if missing and then
// checked the same way. Nothing when neither is safe; `why` says what was refused.
std::optional<std::string> ResolveRuntimeFolder(const char* xdgRuntimeDir,
                                                const std::string& tmpRoot, uid_t owner,
                                                std::string* why);

}  // namespace platform::instance
