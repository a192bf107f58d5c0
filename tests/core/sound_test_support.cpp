/*
 * Builds WAV and AIFF files as byte vectors, from single numbers through chunks to whole files,
 * and gives tests the means to load, save and compare them. The builders with a declared size
 * write it unchecked, so a test can make a header that disagrees with its data; their plain
 * counterparts work the size out and pass it on. MemoryFile runs such bytes through File into
 * waves it owns, while TempDir and the file helpers serve tests that need a disk. Sox_Decode
 * supplies samples from an independent decoder, and ProjectState takes a snapshot of a project for
 * comparison.
 */
#include "sound_test_support.h"

#include <dirent.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "sound/project.h"

// Low byte first: 0x1234 is stored as 34 12. The cast keeps just the lowest 8 bits.
void Bytes_Add16(Bytes &bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void Bytes_Add32(Bytes &bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

void Bytes_AddText(Bytes &bytes, const char *text)
{
    bytes.insert(bytes.end(), text, text + std::strlen(text));
}

Bytes Bytes_Concat(const std::vector<Bytes> &parts)
{
    Bytes all;
    for (const Bytes &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Bytes Chunk_Sized(const char *type, uint32_t declared_size, const Bytes &data)
{
    Bytes bytes;
    // Exactly four characters are copied, so a shorter type must be filled with blanks, as in "fmt
    // ".
    bytes.insert(bytes.end(), type, type + 4);
    Bytes_Add32(bytes, declared_size);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

Bytes Chunk(const char *type, const Bytes &data)
{
    return Chunk_Sized(type, static_cast<uint32_t>(data.size()), data);
}

Bytes Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t block_align, uint16_t bits)
{
    Bytes bytes;
    Bytes_Add16(bytes, tag);
    Bytes_Add16(bytes, channels);
    Bytes_Add32(bytes, rate);
    Bytes_Add32(bytes, rate * block_align);
    Bytes_Add16(bytes, block_align);
    Bytes_Add16(bytes, bits);
    return bytes;
}

Bytes Fmt_Extensible(uint16_t channels, uint32_t rate, uint16_t block_align, uint16_t bits, uint16_t valid_bits,
                     uint16_t subformat_code, uint32_t channel_mask)
{
    Bytes bytes = Fmt(0xFFFE, channels, rate, block_align, bits);
    // The size of what follows this field: 2 + 4 + 2 + 14 = 22 bytes. With the 16 bytes of Fmt and
    // these two, that makes 40.
    Bytes_Add16(bytes, 22);
    Bytes_Add16(bytes, valid_bits);
    Bytes_Add32(bytes, channel_mask);
    Bytes_Add16(bytes, subformat_code);
    const uint8_t rest[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
    bytes.insert(bytes.end(), rest, rest + 14);
    return bytes;
}

Bytes Riff_Sized(uint32_t declared_size, const Bytes &chunks)
{
    Bytes bytes;
    Bytes_AddText(bytes, "RIFF");
    Bytes_Add32(bytes, declared_size);
    Bytes_AddText(bytes, "WAVE");
    bytes.insert(bytes.end(), chunks.begin(), chunks.end());
    return bytes;
}

Bytes Riff(const Bytes &chunks)
{
    // The 4 is the "WAVE" text, which the size covers along with the chunks. With 100 data bytes,
    // the chunks take 24 + 108 = 132, the size is 136 and the whole file 144.
    return Riff_Sized(static_cast<uint32_t>(chunks.size() + 4), chunks);
}

Bytes Wav_Canonical(uint16_t channels, uint16_t bits, uint32_t rate, const Bytes &data)
{
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    return Riff(Bytes_Concat({Chunk("fmt ", Fmt(1, channels, rate, align, bits)), Chunk("data", data)}));
}

Bytes Wav_AsSaved(uint16_t channels, uint16_t bits, uint32_t rate, const Bytes &data)
{
    const uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    // Either condition is enough: stereo at 24 bits takes the extensible form, and so do 6
    // channels at 16 bits.
    const Bytes fmt = channels > 2 || bits > 16
                          ? Fmt_Extensible(channels, rate, align, bits, bits, 1, File::ChannelMask_GetDefault(channels))
                          : Fmt(1, channels, rate, align, bits);
    Bytes bytes = Riff(Bytes_Concat({Chunk("fmt ", fmt), Chunk("data", data)}));
    if (data.size() & 1)
    {
        // The pad byte is added after Riff has written its size, so bytes 4 to 7 are written again
        // to include it. The size in the data chunk stays odd. For 3 bytes of 8-bit mono the file
        // is 44 + 3 + 1 = 48 bytes and the size becomes 40.
        bytes.push_back(0);
        const uint32_t riff_size = static_cast<uint32_t>(bytes.size() - 8);
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = static_cast<uint8_t>(riff_size >> (8 * i));
    }
    return bytes;
}

void Bytes_Add16Be(Bytes &bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value >> 8));
    bytes.push_back(static_cast<uint8_t>(value));
}

void Bytes_Add32Be(Bytes &bytes, uint32_t value)
{
    for (int i = 3; i >= 0; --i)
        bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

Bytes ChunkBe_Sized(const char *type, uint32_t declared_size, const Bytes &data)
{
    Bytes bytes;
    bytes.insert(bytes.end(), type, type + 4);
    Bytes_Add32Be(bytes, declared_size);
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

Bytes ChunkBe(const char *type, const Bytes &data)
{
    return ChunkBe_Sized(type, static_cast<uint32_t>(data.size()), data);
}

Bytes Form_Sized(uint32_t declared_size, const char *type, const Bytes &chunks)
{
    Bytes bytes;
    Bytes_AddText(bytes, "FORM");
    Bytes_Add32Be(bytes, declared_size);
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), chunks.begin(), chunks.end());
    return bytes;
}

Bytes Form(const char *type, const Bytes &chunks)
{
    return Form_Sized(static_cast<uint32_t>(chunks.size() + 4), type, chunks);
}

Bytes Extended80(uint32_t rate)
{
    // Written out here rather than taken from the saver, which it checks.
    Bytes bytes(10, 0);
    // Zero has no highest set bit, so the search below would not find one; its extended form is
    // ten zero bytes.
    if (!rate)
        return bytes;
    int top = 31;
    while (!(rate >> top))
        --top;
    // The exponent is stored with 16383 added. For 44100 the highest set bit is 15, which gives
    // 16398, or bytes 40 0E.
    const uint32_t exponent = 16383u + static_cast<uint32_t>(top);
    bytes[0] = static_cast<uint8_t>(exponent >> 8);
    bytes[1] = static_cast<uint8_t>(exponent);
    // This format stores the leading 1 explicitly, so the highest set bit is moved up to bit 63.
    // 44100 is 0xAC44, and the mantissa bytes begin AC 44.
    const uint64_t mantissa = static_cast<uint64_t>(rate) << (63 - top);
    for (int i = 0; i < 8; ++i)
        bytes[2 + static_cast<size_t>(i)] = static_cast<uint8_t>(mantissa >> (56 - 8 * i));
    return bytes;
}

Bytes Comm(uint16_t channels, uint32_t frames, uint16_t bits, uint32_t rate)
{
    Bytes bytes;
    Bytes_Add16Be(bytes, channels);
    Bytes_Add32Be(bytes, frames);
    Bytes_Add16Be(bytes, bits);
    const Bytes extended = Extended80(rate);
    bytes.insert(bytes.end(), extended.begin(), extended.end());
    return bytes;
}

Bytes Comm_Aifc(uint16_t channels, uint32_t frames, uint16_t bits, uint32_t rate, const char *compression,
                const std::string &name)
{
    Bytes bytes = Comm(channels, frames, bits, rate);
    bytes.insert(bytes.end(), compression, compression + 4);
    // The length takes a single byte, so the name can have at most 255 characters.
    bytes.push_back(static_cast<uint8_t>(name.size()));
    bytes.insert(bytes.end(), name.begin(), name.end());
    // The length byte counts towards evenness too: a name of 4 characters takes 5 bytes and needs
    // a pad, one of 3 takes 4 and does not.
    if (!(name.size() & 1))
        bytes.push_back(0);
    return bytes;
}

Bytes Ssnd(const Bytes &samples, uint32_t offset)
{
    Bytes bytes;
    Bytes_Add32Be(bytes, offset);
    Bytes_Add32Be(bytes, 0);
    // The filler is not zero, so a reader that ignores the offset gets noticeable wrong samples
    // instead of silence.
    bytes.resize(bytes.size() + offset, 0xEE);
    bytes.insert(bytes.end(), samples.begin(), samples.end());
    return bytes;
}

Bytes Aiff_Plain(uint16_t channels, uint16_t bits, uint32_t rate, const Bytes &samples)
{
    // A sample takes whole bytes: 12 bits round up to 2, so 40 bytes of 12-bit stereo are 10
    // frames. Neither channels nor bits may be 0, as they form the divisor.
    const uint32_t frames = static_cast<uint32_t>(samples.size() / (channels * ((bits + 7) / 8)));
    Bytes chunks = Bytes_Concat({ChunkBe("COMM", Comm(channels, frames, bits, rate)), ChunkBe("SSND", Ssnd(samples))});
    // Added before Form works out its size, so that size includes the pad while the one in "SSND"
    // does not. The 8 bytes ahead of the samples don't change whether the chunk is odd.
    if (samples.size() & 1)
        chunks.push_back(0);
    return Form("AIFF", chunks);
}

MemoryFile::MemoryFile(Bytes bytes_given, const std::string &path) : bytes(std::move(bytes_given))
{
    file.m_file_name = path;
    // The pointer is into the member, since the parameter has been moved from. `bytes` is declared
    // before `file`, so the buffer outlives it on destruction.
    file.Source_SetMemory(bytes.data(), bytes.size());
}

MemoryFile::~MemoryFile()
{
    // This runs before the members are destroyed, so the references are gone by the time the waves
    // are deleted.
    for (auto &wave : waves)
        Wave_ReleaseAll(*wave);
}

// Both counts come from file.m_info, so they must be filled in before this call. There is one wave
// per channel, in channel order. A second call would add new waves behind the old ones and load
// only the new.
bool MemoryFile::Load()
{
    std::vector<Wave *> pointers;
    for (uint16_t i = 0; i < file.m_info.channels_num; ++i)
    {
        waves.push_back(std::make_unique<Wave>());
        waves.back()->Data_Allocate(file.m_info.samples_num);
        pointers.push_back(waves.back().get());
    }
    return file.Waves_Load(pointers.data(), static_cast<int32_t>(pointers.size()));
}

void Wave_ReleaseAll(Wave &wave)
{
    while (wave.m_references_count > 0)
        wave.Reference_Release();
}

TempDir::TempDir()
{
    const char *base = std::getenv("TMPDIR");
    // An empty TMPDIR counts as unset, otherwise the directory would be created at the root.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kelvoran-test-XXXXXX";
    // mkdtemp writes the final name over the X characters, so it needs a writable, zero-terminated
    // copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        ADD_FAILURE() << "mkdtemp failed";
    m_path = buffer.data();
}

TempDir::~TempDir()
{
    // Depth first, without following links: what a test made inside goes, and only that.
    nftw(
        m_path.c_str(),
        [](const char *path, const struct stat *, int type, struct FTW *) {
            // FTW_DP marks a directory whose contents have already been visited, so it is empty by
            // now and rmdir can succeed. Links fall to unlink, which removes the link and not its
            // target.
            if (type == FTW_DP)
                rmdir(path);
            else
                unlink(path);
            return 0;
        },
        16, FTW_DEPTH | FTW_PHYS);
}

// The names come in the order readdir gives them, which is not sorted. A directory that can't be
// opened gives an empty list.
std::vector<std::string> TempDir::Names() const
{
    std::vector<std::string> names;
    if (DIR *dir = opendir(m_path.c_str()))
    {
        while (const dirent *entry = readdir(dir))
            if (std::strcmp(entry->d_name, ".") && std::strcmp(entry->d_name, ".."))
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

void File_WriteBytes(const std::string &path, const Bytes &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

// A file that can't be opened reads as empty bytes without failing the test.
Bytes File_ReadBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

DebugCheckFailsTest::DebugCheckFailsTest()
{
    // The hook in place before is kept and put back by the destructor, so objects that overlap
    // must end in reverse order.
    m_previous = Debug_CheckHookSet([](const char *expression, const char *file, int line) {
        ADD_FAILURE() << "debug check failed: " << expression << " at " << file << ":" << line;
    });
}

DebugCheckFailsTest::~DebugCheckFailsTest()
{
    Debug_CheckHookSet(std::move(m_previous));
}

ProjectState ProjectState::Get(const Project &project)
{
    ProjectState state;
    for (uint32_t i = 0; i < project.m_waves_num; ++i)
    {
        const Wave &w = *project.m_waves[i];
        // A wave without data has a null pointer, and the length 0 then makes an empty vector. The
        // last flag tells this apart from data that is allocated but holds no samples.
        state.waves.push_back({std::vector<int32_t>(w.m_data.get(), w.m_data.get() + (w.m_data ? w.m_samples_num : 0)),
                               w.m_sample_rate, w.m_is_unloaded, bool(w.m_data)});
    }
    for (uint32_t i = 0; i < project.m_files_num; ++i)
    {
        const File &f = *project.m_files[i];
        // The values are matched by position, so their order must follow the members of FileState.
        FileState file{f.m_file_name,
                       f.m_info.format,
                       f.m_info.subformat,
                       f.m_info.bits_per_sample,
                       f.m_info.channels_num,
                       f.m_bytes_per_sample,
                       f.m_info.sample_rate,
                       f.m_info.samples_num,
                       {}};
        // Waves are recorded by their index in the project and not by address, so the snapshot
        // stays comparable after waves are replaced.
        for (int32_t j = 0; j < f.m_containing_waves_num; ++j)
            file.waves.push_back(f.m_waves[size_t(j)]->m_project_ix);
        state.files.push_back(file);
    }
    return state;
}

// GoogleTest calls this to show a state when a comparison fails. It gives the number of samples
// and not their values, so two states that differ only there print alike.
void PrintTo(const ProjectState &state, std::ostream *os)
{
    for (const auto &w : state.waves)
        *os << "[wave " << w.samples.size() << " samples, " << w.rate << " Hz" << (w.is_unloaded ? ", unloaded" : "")
            << "] ";
    for (const auto &f : state.files)
    {
        *os << "[file " << f.path << " format " << f.format << "/" << f.subformat << " " << f.bits << " bits "
            << f.rate << " Hz " << f.samples_num << " samples, waves";
        for (int32_t w : f.waves)
            *os << " " << w;
        *os << "] ";
    }
}

std::string Shell_Quote(const std::string &text)
{
    std::string quoted = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the text, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

std::vector<int32_t> Sox_Decode(const std::string &path)
{
    std::vector<int32_t> samples;
    FILE *pipe = popen(("sox -D " + Shell_Quote(path) + " -t s32 - 2>/dev/null").c_str(), "r");
    if (!pipe)
    {
        ADD_FAILURE() << "popen sox";
        return samples;
    }
    int32_t buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, sizeof(int32_t), 4096, pipe)) > 0)
        samples.insert(samples.end(), buffer, buffer + got);
    // The error output of sox is discarded, so its exit status is what reveals a failure. The
    // samples read up to then are still returned.
    EXPECT_EQ(pclose(pipe), 0) << "sox could not decode " << path;
    return samples;
}

void Shell_Run(const std::string &command)
{
    const int status = std::system(command.c_str());
    ASSERT_EQ(status, 0) << command;
}

void Samples_ExpectEqual(const std::vector<int32_t> &ours, const std::vector<int32_t> &theirs, const std::string &what)
{
    // Unequal sizes end the function here, which keeps the index below valid for both lists.
    ASSERT_EQ(ours.size(), theirs.size()) << what;
    size_t wrong = 0;
    for (size_t i = 0; i < ours.size(); ++i)
        if (ours[i] != theirs[i] && wrong++ < 3)
            ADD_FAILURE() << what << ": sample " << i << " is " << ours[i] << ", sox has " << theirs[i];
    EXPECT_EQ(wrong, 0u) << what;
}
