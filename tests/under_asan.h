// Whether the tests are built with AddressSanitizer, whose shadow memory fits
// under no real memory limit: tests that set one skip themselves there.
#pragma once

#if defined(__SANITIZE_ADDRESS__)
#define KALMORA_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KALMORA_UNDER_ASAN 1
#endif
#endif
