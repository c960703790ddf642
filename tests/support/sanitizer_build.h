#pragma once

// Which sanitizer the build runs under, as macros for the preprocessor and as
// constants for code. GCC says so with __SANITIZE_*__, clang through __has_feature.
#if defined(__has_feature)
#define VOLMIRA_HAS_FEATURE(feature) __has_feature(feature)
#else
#define VOLMIRA_HAS_FEATURE(feature) 0
#endif

#if defined(__SANITIZE_ADDRESS__) || VOLMIRA_HAS_FEATURE(address_sanitizer)
#define VOLMIRA_ADDRESS_SANITIZED 1
#else
#define VOLMIRA_ADDRESS_SANITIZED 0
#endif

#if defined(__SANITIZE_THREAD__) || VOLMIRA_HAS_FEATURE(thread_sanitizer)
#define VOLMIRA_THREAD_SANITIZED 1
#else
#define VOLMIRA_THREAD_SANITIZED 0
#endif

namespace volmira {

// True in the AddressSanitizer build, which runs many times slower: long
// comparison runs are shortened there.
inline constexpr bool address_sanitized = VOLMIRA_ADDRESS_SANITIZED;

// True in the ThreadSanitizer build, slower still where threads hand over often.
inline constexpr bool thread_sanitized = VOLMIRA_THREAD_SANITIZED;

}  // namespace volmira
