#pragma once
// Reads one file of the read-only application data folder. A file that cannot be read is logged as
// "读取错误. 文件路径:<full path>, 错误: <reason>" and gives nothing.
#include <optional>
#include <string>
#include <string_view>

class StreamingAssetsReader {
public:
    // The file's bytes; `filePath` is relative to the data folder.
    static std::optional<std::string> ReadRaw(std::string_view filePath);
    // The file's text, a leading byte-order mark skipped. The data folder is UTF-8: no encoding, or "UTF-8" named in
    // any case ("utf-8", "UTF8"), reads it; any other encoding throws ArgumentError naming it.
    static std::optional<std::string> Read(std::string_view filePath,
                                           std::optional<std::string_view> encoding = std::nullopt);
};
