#pragma once

// Text between UTF-8 (what the checks print and take) and the UTF-16 of the Windows API
#ifndef WIN32_LEAN_AND_MEAN
 #define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

inline std::wstring wide (const char* s)
{
    const int n = MultiByteToWideChar (CP_UTF8, 0, s, -1, nullptr, 0);
    std::wstring w ((size_t) (n > 0 ? n - 1 : 0), L'\0');
    if (n > 1)
        MultiByteToWideChar (CP_UTF8, 0, s, -1, w.data(), n);
    return w;
}

inline std::string utf8 (const std::wstring& w)
{
    const int n = WideCharToMultiByte (CP_UTF8, 0, w.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string s ((size_t) (n > 0 ? n - 1 : 0), '\0');
    if (n > 1)
        WideCharToMultiByte (CP_UTF8, 0, w.c_str(), -1, s.data(), n, nullptr, nullptr);
    return s;
}
