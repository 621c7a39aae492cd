/*
 * Compresses a whole text in one zlib call and decides from an Accept-Encoding value whether a
 * peer takes gzip.
 */
#include "server/http/gzip.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>

namespace fleet::http {

std::optional<std::string> gzip(std::string_view bytes) {
    z_stream stream{};
    // 15 window bits plus 16: a gzip wrapper rather than a bare zlib stream.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        return std::nullopt;
    }
    // deflateBound gives the worst-case size, so a single Z_FINISH call has room to complete.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const auto written = stream.total_out;
    // Frees zlib's state before the result is tested, so success and failure both release it.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        return std::nullopt;
    }
    out.resize(written);
    return out;
}

bool acceptsGzip(std::string_view acceptEncoding) {
    std::size_t start = 0;
    // For "br, gzip" the first pass skips "br"; the second finds no comma, is clamped to the
    // length 8 and reads "gzip". Without a match, start would become 9 and end the loop.
    while (start <= acceptEncoding.size()) {
        const std::size_t comma = std::min(acceptEncoding.find(',', start), acceptEncoding.size());
        std::string item(acceptEncoding.substr(start, comma - start));
        start = comma + 1;
        std::transform(item.begin(), item.end(), item.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        item.erase(std::remove_if(item.begin(), item.end(),
                                  [](unsigned char c) { return std::isspace(c) != 0; }),
                   item.end());
        const std::size_t semicolon = item.find(';');
        const std::string coding = item.substr(0, semicolon);
        if (coding != "gzip" && coding != "x-gzip" && coding != "*") {
            continue;
        }
        if (semicolon == std::string::npos) {
            return true;
        }
        const std::string params = item.substr(semicolon + 1);
        if (params.rfind("q=", 0) != 0) {
            return true;
        }
        // q=0, q=0.0, q=0.000 refuse; any other weight admits.
        const std::string weight = params.substr(2);
        // The first item naming gzip or * decides, so "gzip;q=0, *" is refused without reading on.
        return weight.find_first_not_of("0.") != std::string::npos;
    }
    return false;
}

}  // namespace fleet::http
