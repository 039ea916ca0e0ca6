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
    // The file's UTF-8 text, a leading byte-order mark skipped.
    static std::optional<std::string> Read(std::string_view filePath);
};
