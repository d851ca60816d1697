// The two products Brisko2 serves, told apart by the executable beside it.
#pragma once

#include <string>

struct ProductProfile {
    std::wstring name;          // "Plakato" or "Talvik"
    std::wstring scriptObject;  // the update script on the server
    std::wstring basePath;      // prefix of every object a script line names
    std::wstring executable;    // file name in the updater's folder
    std::wstring backup;        // the executable kept by a hotfix
    std::wstring backup2;       // name used while restore swaps the two
    std::wstring hotfixObject;  // the executable a hotfix downloads
};

ProductProfile PlakatoProfile();
ProductProfile TalvikProfile();

// Plakato when its executable lies in `appFolder`, else Talvik.
ProductProfile ChooseProductProfile(const std::wstring& appFolder);
