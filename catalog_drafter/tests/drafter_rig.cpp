/*
 * Runs the drafting program for tests, takes its output apart and builds the archives and files it
 * reads. The parsing helpers work on plain strings and turn an ill-formed line into a visible
 * marker instead of dropping it, so that a comparison in a test shows it. Small archives come back
 * as strings, while the large ones go to a path, their data fed in pieces of at most 1 MiB. The
 * hand-built 7z and LZH archives share the little-endian helper, and in both a size or checksum is
 * computed only once the bytes it covers are complete. Nothing here keeps state between calls.
 */
#include "catalog_drafter/tests/drafter_rig.h"

#include <archive.h>
#include <archive_entry.h>
#include <lzma.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

#include <unistd.h>

namespace raken::drafter::tests {

namespace {

constexpr const char* zipTool = "/usr/bin/zip";

// Appends the low count bytes of value, lowest first: 0x1234 with count 2 gives 34 12. A count
// above 4 would shift a 32-bit value by 32 or more, which is undefined, so 64-bit fields are
// written as two halves.
void appendLittleEndian(std::string& bytes, std::uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
}

// CRC-16 as LHA keeps it (polynomial 0xA001, reflected).
std::uint16_t crc16(std::string_view bytes) {
    // The register starts at 0 and is returned without inversion, unlike the CRC-32 below, so no
    // bytes give 0 and "123456789" gives 0xBB3D.
    std::uint16_t crc = 0;
    for (char c : bytes) {
        // Without the cast, a byte from 0x80 up would be sign-extended where char is signed and
        // would flip the high half of the register too.
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? static_cast<std::uint16_t>((crc >> 1) ^ 0xA001) : crc >> 1;
    }
    return crc;
}

}  // namespace

ProgramResult runDrafter(const std::string& disc, const TempFolder& work, std::vector<std::string> arguments,
                         std::vector<std::string> extraEnvironment) {
    std::vector<std::string> environment{"RAKEN_DRIVE_E=" + disc, "TZ=UTC"};
    environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
    // The deadline only bounds how long a draft that waits (on a FIFO, say) takes to fail.
    return raken::tests::runProgram({.program = raken::tests::binFolder() + "/raken-catalog",
                                     .workingFolder = work.path(),
                                     .environment = environment,
                                     .input = "",
                                     .arguments = std::move(arguments)},
                                    std::chrono::minutes(2));
}

std::vector<ReportLine> tsvReport(const std::string& errors) {
    std::vector<ReportLine> lines;
    std::istringstream in(errors);
    for (std::string line; std::getline(in, line);) {
        const std::size_t first = line.find('\t');
        // A line without a first tab passes npos on to second, so the single test below refuses
        // lines with no tab, one tab or more than two.
        const std::size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second == std::string::npos || line.find('\t', second + 1) != std::string::npos) {
            lines.push_back({"", "BAD", line});
            continue;
        }
        lines.push_back({line.substr(0, first), line.substr(first + 1, second - first - 1), line.substr(second + 1)});
    }
    return lines;
}

ReportLine reportFor(const std::vector<ReportLine>& report, const std::string& name, const std::string& kind) {
    for (const ReportLine& line : report) {
        // The kind is matched as a prefix of the source and the first fitting line wins, so a name
        // reported twice needs a kind to reach its later line. An empty kind takes any source.
        if (line.name == name && (kind.empty() || line.source.starts_with(kind))) return line;
    }
    return {};
}

std::vector<std::string> crlfLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    // Text that ends in CR LF leaves at equal to the size, so no empty line is added after the
    // last one. "a\r\nb" gives "a" and then "b<no CR LF>", so a missing final line end fails a
    // comparison.
    while (at < bytes.size()) {
        std::size_t end = bytes.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(bytes.substr(at) + "<no CR LF>");
            break;
        }
        lines.push_back(bytes.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

std::string archiveOf(const std::vector<Member>& members, ArchiveFormat format) {
    // The deleter frees the writer on every way out, including the throws below.
    std::unique_ptr<struct archive, int (*)(struct archive*)> writer(archive_write_new(), archive_write_free);
    if (format == ArchiveFormat::sevenZip) {
        archive_write_set_format_7zip(writer.get());
    } else {
        archive_write_set_format_zip(writer.get());
        // The compression is an option of the zip format, so the format has to be set before it.
        archive_write_set_options(
            writer.get(), format == ArchiveFormat::zipStored ? "zip:compression=store" : "zip:compression=deflate");
    }
    // libarchive writes straight into this buffer and does not grow it, so an archive has to fit
    // in 64 MiB; running out of room is reported as an error.
    std::string bytes(64 * 1024 * 1024, '\0');
    std::size_t used = 0;
    if (archive_write_open_memory(writer.get(), bytes.data(), bytes.size(), &used) != ARCHIVE_OK) {
        throw std::runtime_error(archive_error_string(writer.get()));
    }
    for (const Member& member : members) {
        std::unique_ptr<struct archive_entry, void (*)(struct archive_entry*)> entry(archive_entry_new(),
                                                                                     archive_entry_free);
        archive_entry_set_pathname(entry.get(), member.name.c_str());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(member.bytes.size()));
        // 795225600 seconds are exactly 9204 days after 1970-01-01, which is midnight UTC on
        // 1995-03-15. A fixed time keeps the drafted date the same on every run.
        archive_entry_set_mtime(entry.get(), 795225600, 0);
        // The size was set before the header is written, because the header carries it. A data
        // count short of the member's size is treated as a failure as well.
        if (archive_write_header(writer.get(), entry.get()) != ARCHIVE_OK ||
            archive_write_data(writer.get(), member.bytes.data(), member.bytes.size()) !=
                static_cast<la_ssize_t>(member.bytes.size())) {
            throw std::runtime_error(archive_error_string(writer.get()));
        }
    }
    // Closing writes the directory that ends a ZIP, or the header of a 7z, so the archive is
    // complete and used is final only after this.
    if (archive_write_close(writer.get()) != ARCHIVE_OK) throw std::runtime_error(archive_error_string(writer.get()));
    // Only what was written: the room above it would stay with the string.
    return bytes.substr(0, used);
}

void writeLargeZip(const std::string& path, const std::vector<LargeMember>& members) {
    std::unique_ptr<struct archive, int (*)(struct archive*)> writer(archive_write_new(), archive_write_free);
    archive_write_set_format_zip(writer.get());
    archive_write_set_options(writer.get(), "zip:compression=deflate");
    if (archive_write_open_filename(writer.get(), path.c_str()) != ARCHIVE_OK) {
        throw std::runtime_error(archive_error_string(writer.get()));
    }
    const std::size_t piece = 1 << 20;
    for (const LargeMember& member : members) {
        std::unique_ptr<struct archive_entry, void (*)(struct archive_entry*)> entry(archive_entry_new(),
                                                                                     archive_entry_free);
        archive_entry_set_pathname(entry.get(), member.name.c_str());
        archive_entry_set_filetype(entry.get(), AE_IFREG);
        archive_entry_set_perm(entry.get(), 0644);
        archive_entry_set_size(entry.get(), static_cast<la_int64_t>(member.size));
        archive_write_header(writer.get(), entry.get());
        archive_write_data(writer.get(), member.prefix.data(), member.prefix.size());
        // One piece of fill is made per member, since each has its own fill byte, and is then
        // written as often as needed.
        const std::string fill(piece, member.fill);
        // The member's size must be at least that of its prefix, or the unsigned difference wraps
        // to a huge count. With size 2,500,000 and a prefix of 4 bytes, 2,499,996 are left,
        // written as 1,048,576 twice and then 402,844.
        for (std::size_t left = member.size - member.prefix.size(); left > 0;) {
            const std::size_t count = std::min(left, piece);
            archive_write_data(writer.get(), fill.data(), count);
            left -= count;
        }
    }
    if (archive_write_close(writer.get()) != ARCHIVE_OK) throw std::runtime_error(archive_error_string(writer.get()));
}

namespace {

// A number as 7z writes it: the count of bytes that follow in the high bits of the first.
std::string sevenZipNumber(std::uint64_t value) {
    // Tries the shortest form first: with extra bytes following, the first byte has 7 - extra bits
    // left for the top of the value. 5 becomes 05; 300 (0x12C) does not fit in 7 bits, so its high
    // part 1 joins the marker 0x80 and gives 81 2C.
    for (int extra = 0; extra < 8; ++extra) {
        const std::uint64_t high = value >> (8 * extra);
        if (high < (1u << (7 - extra))) {
            std::string bytes(1, static_cast<char>(((0xFF00u >> extra) & 0xFF) | high));
            for (int i = 0; i < extra; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
            return bytes;
        }
    }
    // Values from 2^56 up leave no room in the first byte, so it is all ones and the full eight
    // bytes follow.
    std::string bytes(1, '\xff');
    for (int i = 0; i < 8; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    return bytes;
}

// The reflected CRC-32 that 7z uses: it starts with all ones and is inverted at the end, so
// "123456789" gives 0xCBF43926.
std::uint32_t crc32Of(std::string_view bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    return ~crc;
}

// The members' data one after another, packed by a raw LZMA1 encoder.
std::string lzmaPacked(const std::vector<LargeMember>& members) {
    lzma_options_lzma options{};
    lzma_lzma_preset(&options, 0);
    options.dict_size = 64 << 10;  // small, so that the test process stays small
    // The list of filters ends with the LZMA_VLI_UNKNOWN entry; liblzma reads on until it meets
    // it.
    const lzma_filter filters[] = {{LZMA_FILTER_LZMA1, &options}, {LZMA_VLI_UNKNOWN, nullptr}};
    lzma_stream stream = LZMA_STREAM_INIT;
    if (lzma_raw_encoder(&stream, filters) != LZMA_OK) throw std::runtime_error("liblzma refused its encoder");
    std::string packed;
    std::string out(1 << 16, '\0');
    // Passes one run of bytes through the encoder, emptying the output buffer after each call.
    // LZMA_RUN stops once the input is taken, though the encoder may still hold data back;
    // LZMA_FINISH goes on until the stream reports its end.
    auto feed = [&](std::string_view bytes, lzma_action action) {
        stream.next_in = reinterpret_cast<const std::uint8_t*>(bytes.data());
        stream.avail_in = bytes.size();
        lzma_ret status = LZMA_OK;
        do {
            stream.next_out = reinterpret_cast<std::uint8_t*>(out.data());
            stream.avail_out = out.size();
            status = lzma_code(&stream, action);
            if (status != LZMA_OK && status != LZMA_STREAM_END) throw std::runtime_error("liblzma failed");
            packed.append(out.data(), out.size() - stream.avail_out);
        } while (stream.avail_in > 0 || (action == LZMA_FINISH && status != LZMA_STREAM_END));
    };
    const std::size_t piece = 1 << 20;
    for (const LargeMember& member : members) {
        feed(member.prefix, LZMA_RUN);
        const std::string fill(piece, member.fill);
        for (std::size_t left = member.size - member.prefix.size(); left > 0;) {
            const std::size_t count = std::min(left, piece);
            feed(std::string_view(fill).substr(0, count), LZMA_RUN);
            left -= count;
        }
    }
    // Finishing once, after the last member, is what makes all members a single solid stream.
    feed({}, LZMA_FINISH);
    lzma_end(&stream);
    return packed;
}

}  // namespace

void writeLzmaSevenZip(const std::string& path, const std::vector<LargeMember>& members,
                       std::uint32_t dictionaryClaim) {
    const std::string packed = lzmaPacked(members);
    std::uint64_t total = 0;
    for (const LargeMember& member : members) total += member.size;
    std::string header = "\x01\x04";  // the header, the streams' information
    // The '\0' is added as a char on purpose: a "\0" literal would be taken as an empty string and
    // add no byte.
    header += "\x06" + sevenZipNumber(0) + sevenZipNumber(1) + "\x09" + sevenZipNumber(packed.size()) + '\0';
    header += "\x07\x0b" + sevenZipNumber(1) + '\0';  // one folder, its coders given here
    header += sevenZipNumber(1) + "\x23\x03\x01\x01" + sevenZipNumber(5);  // one coder: LZMA with 5 bytes of properties
    // The three settings share one byte as (pb * 5 + lp) * 9 + lc: (2 * 5 + 0) * 9 + 3 = 93 =
    // 0x5d. They must agree with what the preset in lzmaPacked uses, or the data will not unpack.
    header += '\x5d';                                                         // lc 3, lp 0, pb 2
    // The claim stands here whatever dict_size the packing used; 64 MiB would be written as 00 00
    // 00 04.
    appendLittleEndian(header, dictionaryClaim, 4);
    header += "\x0c" + sevenZipNumber(total) + '\0';
    header += "\x08\x0d" + sevenZipNumber(members.size()) + "\x09";  // the members' sizes, the last implied
    // For sizes 10, 20 and 30 only 10 and 20 are written, and a reader takes the last from the
    // total of 60. Comparing m + 1 keeps an empty list from wrapping below zero.
    for (std::size_t m = 0; m + 1 < members.size(); ++m) header += sevenZipNumber(members[m].size);
    header += std::string("\0\0", 2);
    std::string names;
    for (const LargeMember& member : members) {
        // Names are UTF-16LE, each ended by two zero bytes. Putting a zero after each char is
        // right for ASCII names only.
        for (char c : member.name) names += std::string{c, '\0'};
        names += std::string(2, '\0');
    }
    // The extra 1 counts the zero byte that stands before the names: "a.txt" takes 12 bytes, so 13
    // is written.
    header += "\x05" + sevenZipNumber(members.size()) + "\x11" + sevenZipNumber(names.size() + 1) + '\0' + names;
    header += std::string("\0\0", 2);
    std::string start;
    // The header's offset counts from the end of the 32-byte start of the file, so it equals the
    // packed size. Offset and size are 8-byte fields whose upper halves are written as 0, which
    // limits both to less than 4 GiB.
    appendLittleEndian(start, static_cast<std::uint32_t>(packed.size()), 4);
    appendLittleEndian(start, 0, 4);
    appendLittleEndian(start, static_cast<std::uint32_t>(header.size()), 4);
    appendLittleEndian(start, 0, 4);
    appendLittleEndian(start, crc32Of(header), 4);
    std::string signature("7z\xbc\xaf\x27\x1c\x00\x04", 8);
    // This checksum covers offset, size and the header's own CRC, so start must be complete before
    // it is taken.
    appendLittleEndian(signature, crc32Of(start), 4);
    std::ofstream file(path, std::ios::binary);
    file << signature << start << packed << header;
    if (!file) throw std::runtime_error("cannot write " + path);
}

void writeLargeFile(const std::string& path, const std::string& prefix, char fill, std::size_t size) {
    std::ofstream file(path, std::ios::binary);
    file << prefix;
    const std::string piece(1 << 20, fill);
    // As with the large archives, size must not be less than the prefix's length.
    for (std::size_t left = size - prefix.size(); left > 0;) {
        const std::size_t count = std::min(left, piece.size());
        file.write(piece.data(), static_cast<std::streamsize>(count));
        left -= count;
    }
    if (!file) throw std::runtime_error("cannot write " + path);
}

std::string lzhOf(const std::vector<Member>& members) {
    std::string archive;
    for (const Member& member : members) {
        std::string header = "-lh0-";
        appendLittleEndian(header, static_cast<std::uint32_t>(member.bytes.size()), 4);  // packed
        appendLittleEndian(header, static_cast<std::uint32_t>(member.bytes.size()), 4);  // original
        // The date half 0x1e6f holds year 15 from 1980, month 3 and day 15; the time half 0x6000
        // holds hour 12. Little-endian order puts the time first.
        appendLittleEndian(header, 0x1e6f6000, 4);  // 03-15-95 12:00 as a DOS date and time
        header += '\x20';                           // attribute: archive
        header += '\x00';                           // level 0
        header += static_cast<char>(member.name.size());
        header += member.name;
        appendLittleEndian(header, crc16(member.bytes), 2);
        std::uint8_t sum = 0;
        // The sum runs modulo 256 over everything after the size and sum bytes, so it has to wait
        // until the name and the CRC are in place.
        for (char c : header) sum = static_cast<std::uint8_t>(sum + static_cast<unsigned char>(c));
        // The size is one byte and leaves out itself and the sum. The fixed fields take 22 bytes,
        // so "A.TXT" gives 27 and a name can have at most 233 characters.
        archive += static_cast<char>(header.size());
        archive += static_cast<char>(sum);
        archive += header;
        archive += member.bytes;
    }
    // A header size of 0 marks the end of the archive.
    archive += '\0';
    return archive;
}

std::string zipToolArchiveOf(const std::vector<Member>& members) {
    // An empty string tells the caller that the tool is missing, so a test can skip; a zip that
    // runs and fails throws instead.
    if (::access(zipTool, X_OK) != 0) return {};
    TempFolder scratch;
    std::vector<std::string> arguments{"-q", "-X", "made.zip"};
    for (const Member& member : members) {
        scratch.write(member.name, member.bytes);
        // Names are passed relative to the scratch folder, which is zip's working folder, so they
        // are stored without a path to it.
        arguments.push_back(member.name);
    }
    ProgramResult made = raken::tests::runProgram(
        {.program = zipTool, .workingFolder = scratch.path(), .environment = {}, .input = "", .arguments = arguments});
    if (made.exitStatus != 0) throw std::runtime_error("zip failed: " + made.errors);
    return scratch.read("made.zip");
}

}  // namespace raken::drafter::tests
