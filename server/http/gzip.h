#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace fleet::http {

// Large kept answers (a week's breakage rows, a year's trips) are also kept compressed: they are
// compressed once per register version and sent to every peer that accepts gzip, which is what
// Qt's network access asks for by default.
std::optional<std::string> gzip(std::string_view bytes);

// Whether an Accept-Encoding value admits gzip (absent, "identity" only, or "gzip;q=0" do not).
bool acceptsGzip(std::string_view acceptEncoding);

}  // namespace fleet::http
