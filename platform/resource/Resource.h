// Resources compiled into the executable: look-up by type, id and language, and the loaders
// built on it (bitmaps, icons, raw bytes). Implemented in platform/resource.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "gdi/Surface.h"
#include "win/ErrorTable.h"
#include "win/WinDefs.h"
#include "win/WinTypes.h"

// Standard look-up. `type` and `name` are MAKEINTRESOURCE ids, strings (compared without regard
// to ASCII case) or "#123" for id 123. FindResource prefers the neutral language, then Italian
// (1040, the language of the program's resources), then any; FindResourceEx asks for one
// language. A null instance means the program's own resources (ProgramInstance).
HRSRC FindResource(HINSTANCE instance, LPCWSTR name, LPCWSTR type);
HRSRC FindResourceEx(HINSTANCE instance, LPCWSTR type, LPCWSTR name, WORD language);
HGLOBAL LoadResource(HINSTANCE instance, HRSRC resource);
DWORD SizeofResource(HINSTANCE instance, HRSRC resource);
LPVOID LockResource(HGLOBAL data);

// A new bitmap the caller owns, or null when there is no such bitmap or it is malformed.
HBITMAP LoadBitmap(HINSTANCE instance, LPCWSTR name);
// The icon of a group: the 32 x 32 image (or the best one) decoded. Null when missing or bad.
// Shared: every load of one icon gives the same handle, which needs no DestroyIcon.
HICON LoadIcon(HINSTANCE instance, LPCWSTR name);
// An icon of the requested size from the group (for the small icon and the desktop icon).
HICON LoadIconSized(HINSTANCE instance, LPCWSTR name, int width, int height);
int LoadString(HINSTANCE instance, UINT id, LPWSTR buffer, int bufferLength);

namespace platform::resource {

// The resources linked into this executable (by the CMake function norvale_add_resources).
HINSTANCE ProgramInstance();

// A set of resources over the bytes of a compiled .res file, which must outlive it. Gives a
// handle usable with the functions above. Fails (null) on a malformed file.
HINSTANCE OpenResFile(std::span<const std::uint8_t> resFile);
void CloseResFile(HINSTANCE instance);

// The pixels of bitmap resource `id`, decoded, for code that compares what is shown with the
// picture itself; empty (0 × 0) when the bitmap is missing or malformed.
gdi::Surface BitmapResourcePixels(HINSTANCE instance, WORD id);

// The raw bytes of a resource (type and id numeric), or nothing.
std::optional<std::span<const std::uint8_t>> Find(HINSTANCE instance, WORD type, WORD id,
                                                  std::optional<WORD> language = std::nullopt);

// Why a .res file was refused, for tests and the fuzzers: each id with its message.
#define NV_RES_ERRORS(X)                                                     \
  X(None, "no error")                                                        \
  X(Truncated, "a header or data runs past the end of the file")             \
  X(BadHeaderSize, "HeaderSize smaller than the fixed part or misaligned")   \
  X(BadName, "a type or name string without its terminating null, or empty") \
  X(NotResFile, "does not begin with the empty resource of a .res file")     \
  X(Duplicate, "two resources with the same type, name and language")

NV_ERROR_ENUM(ResError, NV_RES_ERRORS)
ResError Validate(std::span<const std::uint8_t> resFile);

}  // namespace platform::resource
