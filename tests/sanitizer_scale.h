// The sanitizer build runs the same suite many times slower: the long sweeps over millions
// of operands take a twentieth of them there.
#pragma once

namespace olitra {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kSanitizerScale = 20;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr int kSanitizerScale = 20;
#else
inline constexpr int kSanitizerScale = 1;
#endif
#else
inline constexpr int kSanitizerScale = 1;
#endif

}  // namespace olitra
