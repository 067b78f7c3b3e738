#pragma once
#include <string>

namespace numi {

// Whether text is an http or https address made only of the characters an address may hold.
bool IsSafeWebAddress(const std::string& url);
// Hands a web address to the desktop's opener, started directly (never through a shell). Anything
// that is not a safe web address is refused. Failures are not reported.
bool OpenWebAddress(const std::string& url);

}  // namespace numi
