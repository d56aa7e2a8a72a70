// Windows files' version resources as Explorer's Details tab and installers read them (the version
// API of Windows itself, under wine here), checked against expected values:
//   qt2914_wine_version file=FILE KEY=VALUE... [file=FILE KEY=VALUE...]...
// KEY is a string of the resource (CompanyName, FileDescription, FileVersion, LegalCopyright,
// ProductName, ProductVersion, ...) or "Fixed", the binary file and product version (a.b.c.d).
// Prints every value asked for; exit status 0 when every file has a resource and all values match.
#include "WideText.h"


#include <cstdio>
#include <string>
#include <vector>

namespace
{
std::string quad (DWORD high, DWORD low)
{
    return std::to_string (HIWORD (high)) + "." + std::to_string (LOWORD (high)) + "."
         + std::to_string (HIWORD (low)) + "." + std::to_string (LOWORD (low));
}


// Checks one file's values; prints them, and FAILED beside each that differs.
bool checkFile (const std::string& path, const std::vector<std::string>& expectations)
{
    const auto file = wide (path.c_str());
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW (file.c_str(), &ignored);
    std::vector<unsigned char> data (size);
    if (size == 0 || ! GetFileVersionInfoW (file.c_str(), 0, size, data.data()))
    {
        std::printf ("FAILED: %s has no version resource\n", path.c_str());
        return false;
    }

    // the strings of the resource's first language and code page
    struct Translation { WORD language, codePage; };
    Translation* translations = nullptr;
    UINT length = 0;
    if (! VerQueryValueW (data.data(), L"\\VarFileInfo\\Translation", (void**) &translations, &length)
        || length < sizeof (Translation))
    {
        std::printf ("FAILED: %s lists no language in its version resource\n", path.c_str());
        return false;
    }
    wchar_t block[64];
    swprintf (block, 64, L"\\StringFileInfo\\%04x%04x\\", translations[0].language, translations[0].codePage);

    bool ok = true;
    std::printf ("%s\n", path.c_str());
    for (const auto& expectation : expectations)
    {
        const auto equals = expectation.find ('=');
        const auto key = expectation.substr (0, equals);
        const auto expected = expectation.substr (equals + 1);
        std::string value;
        bool found = false;

        if (key == "Fixed")
        {
            VS_FIXEDFILEINFO* fixed = nullptr;
            found = VerQueryValueW (data.data(), L"\\", (void**) &fixed, &length) && fixed != nullptr;
            if (found)
            {
                value = quad (fixed->dwFileVersionMS, fixed->dwFileVersionLS);
                const auto product = quad (fixed->dwProductVersionMS, fixed->dwProductVersionLS);
                if (product != value)
                    value += " (product " + product + ")";
            }
        }
        else
        {
            wchar_t* text = nullptr;
            found = VerQueryValueW (data.data(), (std::wstring (block) + wide (key.c_str())).c_str(), (void**) &text, &length)
                 && text != nullptr;
            if (found)
                value = utf8 (text);
        }

        const bool matches = found && value == expected;
        std::printf ("  %s: %s%s\n", key.c_str(), found ? value.c_str() : "(none)",
                     matches ? "" : ("   FAILED, expected " + expected).c_str());
        ok = ok && matches;
    }
    return ok;
}
} // namespace

int main (int argc, char* argv[])
{
    const std::string filePrefix = "file=";
    std::vector<std::pair<std::string, std::vector<std::string>>> files;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg (argv[i]);
        if (arg.rfind (filePrefix, 0) == 0)
            files.push_back ({ arg.substr (filePrefix.size()), {} });
        else if (! files.empty() && arg.find ('=') != std::string::npos)
            files.back().second.push_back (arg);
        else
            files.clear();

        if (files.empty())
        {
            std::fprintf (stderr, "usage: qt2914_wine_version file=FILE KEY=VALUE... [file=FILE KEY=VALUE...]...\n");
            return 2;
        }
    }

    bool ok = true;
    for (const auto& [path, expectations] : files)
        ok = checkFile (path, expectations) && ok;
    return ok ? 0 : 1;
}
