#pragma once
// Whether the program is built with AddressSanitizer (KX_ADDRESS_SANITIZER defined), and then its
// interface for marking memory that must not be touched.
#if defined(__SANITIZE_ADDRESS__)
#define KX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KX_ADDRESS_SANITIZER 1
#endif
#endif
#ifdef KX_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif
