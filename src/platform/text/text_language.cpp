#include "platform/text/text_language.h"

#include <mutex>

namespace platform {
namespace {

std::mutex language_mutex;
std::string language;  // empty until set: no language of its own

}  // namespace

void SetTextLanguage(std::string_view tag) {
    std::lock_guard<std::mutex> lock(language_mutex);
    language.assign(tag);
}

std::string TextLanguage() {
    std::lock_guard<std::mutex> lock(language_mutex);
    return language;
}

}  // namespace platform
