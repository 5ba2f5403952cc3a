#pragma once

// Every address the program hands to the desktop, in one place, with the
// captions and hints that stand for them on screen.

namespace vantrel::links {

inline constexpr char kProductSite[] = "https://vantrel.com/";
inline constexpr char kPublisherSite[] = "https://vantrel.com/company/";
inline constexpr char kDeveloperSite[] = "https://vantrel.com/developers/";
inline constexpr char kDeveloperMail[] = "mailto:developers@vantrel.com";
inline constexpr char kPublisherSalesMail[] = "mailto:sales@vantrel.com";
inline constexpr char kProductSupportMail[] = "mailto:support@vantrel.com";

// The publisher's name, shown as the link to the publisher web site. Both
// captions are short enough for their fixed boxes in bold Tahoma 16 px (126
// and 134 pixels): a longer one would be cut off at the box's edge.
inline constexpr char kPublisherName[] = "Vantrel Inc.";
// The product web site as the user reads it, shown as the link to it.
inline constexpr char kProductSiteCaption[] = "vantrel.com";
// Hints of the developer's two small links.
inline constexpr char kDeveloperSiteHint[] = "The Vantrel developers on the web";
inline constexpr char kDeveloperMailHint[] = "Write to the Vantrel developers";

}  // namespace vantrel::links
