#pragma once
// Store addresses the game opens: this app's page, the five sibling apps
// promoted on the title screen, and the developer's page. Settings: change the
// package ids or the account here, nowhere else.

#include <array>

namespace StoreLinks {

inline constexpr const char* kAppStoreUrl =
    "https://play.google.com/store/apps/details?id=com.sunnyquill.ovenfrolic";

inline constexpr const char* kDeveloperPageUrl =
    "https://play.google.com/store/apps/developer?id=Sunnyquill";

// By the cross-promotion button's tag, 1 to 5.
inline constexpr std::array<const char*, 5> kSiblingAppUrls{
    "https://play.google.com/store/apps/details?id=com.sunnyquill.sudsypaws",
    "https://play.google.com/store/apps/details?id=com.sunnyquill.glowparlor",
    "https://play.google.com/store/apps/details?id=com.sunnyquill.tidynest",
    "https://play.google.com/store/apps/details?id=com.sunnyquill.crayonyard",
    "https://play.google.com/store/apps/details?id=com.sunnyquill.healhut",
};

// The sibling app's page for a button tag; nullptr for a tag outside 1 to 5.
constexpr const char* siblingAppUrl(int tag) {
    return tag >= 1 && tag <= int(kSiblingAppUrls.size()) ? kSiblingAppUrls[size_t(tag - 1)]
                                                          : nullptr;
}

}  // namespace StoreLinks
