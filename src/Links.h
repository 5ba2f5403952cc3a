#pragma once

// Every address the program hands to the desktop, in one place.

namespace vantrel::links {

inline constexpr char kProductSite[] = "https://vantrel.com/";
inline constexpr char kPublisherSite[] = "https://vantrel.com/company/";
inline constexpr char kDeveloperSite[] = "https://vantrel.com/developers/";
inline constexpr char kDeveloperMail[] = "mailto:developers@vantrel.com";
inline constexpr char kPublisherSalesMail[] = "mailto:sales@vantrel.com";
inline constexpr char kProductSupportMail[] = "mailto:support@vantrel.com";

}  // namespace vantrel::links
