// Where the kit finds pictures built into the program. The UI layer's
// resources register one source at start-up; tests register a fake.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

class ImageResourceSource {
  public:
    virtual ~ImageResourceSource() = default;
    // The bytes of the resource `name` of type `type` ("PNG", "JPG"), or
    // nothing. The bytes stay valid as long as the source lives.
    virtual std::optional<std::span<const uint8_t>> FindImageResource(
        std::wstring_view name, std::wstring_view type) const = 0;
};

// Registers the source ReadImageResource asks; null removes it.
void SetImageResourceSource(const ImageResourceSource* source);

}  // namespace platform
