/*
 * Loads a data-folder file in two layers: ReadRaw turns a failed read into a log entry and an
 * empty result, and Read adds the encoding check and drops the byte-order mark.
 */
#include "core/config/streaming_assets_reader.h"

#include <exception>

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/content/data_folder.h"

std::optional<std::string> StreamingAssetsReader::ReadRaw(std::string_view filePath) {
    // Resolved outside the try block so that the catch can log the full path.
    const std::string fullPath = qf::DataFolder::FullPath(filePath);
    try {
        std::vector<uint8_t> bytes = qf::ReadFileBytes(fullPath);
        return std::string(bytes.begin(), bytes.end());
    } catch (const std::exception& e) {
        qf::Log::Error(qf::Format("读取错误. 文件路径:{0}, 错误: {1}", fullPath, e.what()));
        return std::nullopt;
    }
}

std::optional<std::string> StreamingAssetsReader::Read(std::string_view filePath,
                                                       std::optional<std::string_view> encoding) {
    // Checked before the file is touched, so an unsupported encoding throws even when the file is
    // missing.
    if (encoding && !qf::EqualsIgnoreCaseAscii(*encoding, "utf-8") && !qf::EqualsIgnoreCaseAscii(*encoding, "utf8"))
        throw qf::ArgumentError("StreamingAssetsReader: the encoding '" + std::string(*encoding) +
                                "' is not supported; the data folder is read as UTF-8");
    std::optional<std::string> raw = ReadRaw(filePath);
    if (!raw) return std::nullopt;
    std::string_view text = qf::SkipByteOrderMark(*raw);
    // Equal sizes mean no mark was skipped; a 10-byte file with the 3-byte UTF-8 mark gives a
    // 7-byte copy instead.
    if (text.size() == raw->size()) return raw;
    return std::string(text);
}
