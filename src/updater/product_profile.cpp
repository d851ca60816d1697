/*
 * Holds the fixed file and server names of the two products and picks one profile by whether a
 * file named Plakato lies in the application folder.
 */
#include "updater/product_profile.h"

#include "platform/files/file_exists.h"

ProductProfile PlakatoProfile() {
    // Fields in declaration order: name, script object, base path, executable, backup, parking
    // name, hotfix object.
    return {L"Plakato",
            L"/plakato/autoupdate/autoupdate.script",
            L"/plakato/autoupdate/",
            L"Plakato",
            L"Plakato.prev",
            L"Plakato.prev2",
            L"/plakato/autoupdate/Plakato"};
}

ProductProfile TalvikProfile() {
    return {L"Talvik",
            L"/autoupdate/autoupdate.script",
            L"/autoupdate/",
            L"Talvik",
            L"Talvik.prev",
            L"Talvik.prev2",
            L"/autoupdate/Talvik"};
}

// Anything else, a missing Plakato file included, gets Talvik's profile.
ProductProfile ChooseProductProfile(const std::wstring& appFolder) {
    return FileExists(appFolder + L"/Plakato") ? PlakatoProfile() : TalvikProfile();
}
