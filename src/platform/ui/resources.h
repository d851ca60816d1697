// The pictures, icons and cursors compiled into the program with GResource,
// under /plakato/<type>/<name> ("PNG", "JPG", "ICON", "CURSOR").
#pragma once
#include <glib.h>

#include <map>
#include <mutex>
#include <string>

#include "platform/image/image_resources.h"

namespace platform {

class GResourceImages : public ImageResourceSource {
  public:
    ~GResourceImages() override;
    std::optional<std::span<const uint8_t>> FindImageResource(
        std::wstring_view name, std::wstring_view type) const override;

  private:
    mutable std::mutex mutex_;
    mutable std::map<std::string, GBytes*> found_;  // kept so that the bytes stay valid
};

// Makes the program's resources the source of ReadImageResource.
void InstallResourceImages();

}  // namespace platform
