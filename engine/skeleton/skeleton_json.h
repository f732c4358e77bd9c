// Reads skeleton data from the editor's JSON export (4.x field names; the few 3.8
// differences that are trivial are accepted too). docs/skeleton-format.md lists
// the subset that is read and what is skipped.
#pragma once

#include <memory>
#include <string>

#include "engine/skeleton/skeleton_data.h"

namespace eng {

class Atlas;

// Parses jsonText. fileName only labels messages. atlas resolves region
// attachments' paths; with nullptr no lookup is made and each region is taken as
// untrimmed with full 0..1 UVs. scale (> 0) multiplies bone lengths and positions,
// translate keys, attachment positions and sizes, vertex positions and the bounds.
// The atlas must outlive the data (regions are referenced, not copied).
// On failure returns nullptr and sets *error (when given) to a message that names
// the file and item: "hero.skel: slot 'body_box': bone 'hips' does not exist".
// Never throws.
std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonText, const std::string& fileName,
                                                     const Atlas* atlas, float scale, std::string* error = nullptr);

} // namespace eng
