#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>

#include "base/process.h"
#include "data/sample.h"
#include "sound/file.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

using Entries = std::vector<MessageCapture::Entry>;
constexpr MessageLevel N = MessageLevel::Notify;
constexpr MessageLevel W = MessageLevel::Warning;
constexpr MessageLevel E = MessageLevel::Error;

// A file to be saved at `path`, in `format`, made of the given waves.
struct SaveFixture
{
    SaveFixture(const std::string &path, int32_t format, uint16_t bits, uint32_t rate, uint64_t samples_num)
    {
        file.m_file_name = path;
        file.m_save_name_chosen = true;
        file.m_info.format = format;
        file.m_info.subformat = format == FILE_FORMAT__RIFF ? 1 : 0;
        file.BitsPerSample_Set(bits);
        file.m_info.sample_rate = rate;
        file.m_info.samples_num = samples_num;
    }
    ~SaveFixture()
    {
        for (auto &wave : waves)
            Wave_ReleaseAll(*wave);
    }
    Wave &Wave_Append(const std::vector<int32_t> &samples)
    {
        waves.push_back(std::make_unique<Wave>());
        Wave &wave = *waves.back();
        EXPECT_TRUE(wave.Data_Allocate(samples.size()));
        for (size_t i = 0; i < samples.size(); ++i)
            wave.m_data[i] = samples[i];
        EXPECT_TRUE(file.Wave_Add(file.m_containing_waves_num, &wave));
        return wave;
    }

    File file;
    std::vector<std::unique_ptr<Wave>> waves;
};

// Data of odd size is followed by a pad byte, and the RIFF size counts it.
TEST(FileSave, RiffThreeFramesEightBitMonoIs48Bytes)
{
    DebugCheckFailsTest checks;
    TempDir dir;
    const std::string path = dir.Join("three.wav");
    SaveFixture save(path, FILE_FORMAT__RIFF, 8, 8000, 3);
    save.Wave_Append({Sample_FromU8(0x10), Sample_FromU8(0x80), Sample_FromU8(0xFF)});
    MessageCapture capture;
    ASSERT_TRUE(save.file.Save());
    EXPECT_EQ(capture.Entries(), (Entries{{N, "file \"" + path + "\" saved"}}));
    const Bytes expected = {'R', 'I', 'F', 'F', 40,  0,   0,   0,   'W', 'A', 'V', 'E', 'f', 'm', 't', ' ',
                            16,  0,   0,   0,   1,   0,   1,   0,   0x40, 0x1F, 0, 0,   0x40, 0x1F, 0, 0,
                            1,   0,   8,   0,   'd', 'a', 't', 'a', 3,   0,   0,   0,   0x10, 0x80, 0xFF, 0};
    EXPECT_EQ(File_ReadBytes(path), expected);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"three.wav"});
}

// No sample is left out: the longest wave sets the length, whatever the record
// says, and the shorter one ends in silence.
TEST(FileSave, ShortAndLongWavesInStereo)
{
    TempDir dir;
    const std::string path = dir.Join("short.wav");
    SaveFixture save(path, FILE_FORMAT__RIFF, 16, 48000, 20);
    std::vector<int32_t> left(25), right(10);
    for (int i = 0; i < 25; ++i)
        left[i] = Sample_FromS16(static_cast<int16_t>(100 + i));
    for (int i = 0; i < 10; ++i)
        right[i] = Sample_FromS16(static_cast<int16_t>(-100 - i));
    save.Wave_Append(left);
    save.Wave_Append(right);
    MessageCapture capture;
    ASSERT_TRUE(save.file.Save());
    const std::string in_file = "\"" + path + "\"";
    const Entries expected = {
        {W, "File::Save () :  wave have only 10 samples while necessary are 25, in file :  " + in_file},
        {N, "File::Save () :  shorter waves end in silence, to 25 samples: wave 0 (channel 2) by 15 :  " + in_file},
        {N, "file " + in_file + " saved"}};
    EXPECT_EQ(capture.Entries(), expected);
    EXPECT_EQ(save.file.m_info.samples_num, 25u);

    const Bytes bytes = File_ReadBytes(path);
    ASSERT_EQ(bytes.size(), 44u + 25 * 4);
    MemoryFile reread(bytes);
    capture.Clear();
    ASSERT_TRUE(reread.Detect());
    ASSERT_TRUE(reread.Load());
    EXPECT_TRUE(capture.Entries().empty());
    ASSERT_EQ(reread.file.m_info.samples_num, 25u);
    for (int i = 0; i < 25; ++i)
    {
        EXPECT_EQ(reread.waves[0]->m_data[i], left[i]);
        EXPECT_EQ(reread.waves[1]->m_data[i], i < 10 ? right[i] : 0);
    }
}

// Load, save, load: the samples come back identical and, for the canonical
// layout, so do the bytes.
struct RoundTrip
{
    int32_t format;
    uint16_t bits;
    uint16_t channels;
};

void PrintTo(const RoundTrip &trip, std::ostream *os)
{
    *os << (trip.format == FILE_FORMAT__RIFF ? "riff" : "raw") << trip.bits << "x" << trip.channels;
}

class FileRoundTrip : public testing::TestWithParam<RoundTrip>
{
};

TEST_P(FileRoundTrip, SamplesAndBytesComeBack)
{
    DebugCheckFailsTest checks;
    const RoundTrip trip = GetParam();
    const uint32_t frames = 3001;
    Bytes data;
    std::mt19937 random(trip.bits * 100 + trip.channels);
    for (uint32_t i = 0; i < frames * trip.channels * (trip.bits / 8); ++i)
        data.push_back(static_cast<uint8_t>(random()));
    const bool riff = trip.format == FILE_FORMAT__RIFF;
    const Bytes original = riff ? Wav_Canonical(trip.channels, trip.bits, 44100, data) : data;
    const char *name = riff ? "/sounds/in.wav" : "/sounds/in.raw";

    MessageCapture capture;
    MemoryFile first(original, name);
    if (riff)
        ASSERT_TRUE(first.Detect());
    else
        first.file.Raw_Setup(trip.bits, trip.channels, 44100);
    ASSERT_TRUE(first.Load());

    TempDir dir;
    const std::string path = dir.Join(riff ? "out.wav" : "out.raw");
    first.file.m_file_name = path;
    first.file.m_save_name_chosen = true;
    ASSERT_TRUE(first.file.Save());
    EXPECT_EQ(capture.Entries(), (Entries{{N, "file \"" + path + "\" saved"}}));
    EXPECT_EQ(File_ReadBytes(path), riff ? Wav_AsSaved(trip.channels, trip.bits, 44100, data) : original);

    File second;
    second.m_file_name = path;
    if (riff)
        ASSERT_TRUE(second.Format_Detect());
    else
        second.Raw_Setup(trip.bits, trip.channels, 44100);
    EXPECT_EQ(second.m_info.samples_num, frames);
    std::vector<std::unique_ptr<Wave>> owned;
    std::vector<Wave *> waves;
    for (int j = 0; j < trip.channels; ++j)
    {
        owned.push_back(std::make_unique<Wave>());
        ASSERT_TRUE(owned.back()->Data_Allocate(frames));
        waves.push_back(owned.back().get());
    }
    ASSERT_TRUE(second.Waves_Load(waves.data(), trip.channels));
    for (int j = 0; j < trip.channels; ++j)
    {
        for (uint32_t i = 0; i < frames; ++i)
            if (owned[j]->m_data[i] != first.waves[j]->m_data[i])
            {
                ADD_FAILURE() << "channel " << j << " sample " << i;
                break;
            }
        Wave_ReleaseAll(*owned[j]);
    }
    EXPECT_EQ(capture.Entries().size(), 1u);
}

std::vector<RoundTrip> RoundTrips()
{
    std::vector<RoundTrip> trips;
    for (int32_t format : {FILE_FORMAT__RIFF, FILE_FORMAT__RAW})
        for (uint16_t bits : {8, 16, 32})
            for (uint16_t channels : {1, 2, 6})
                trips.push_back({format, bits, channels});
    return trips;
}

INSTANTIATE_TEST_SUITE_P(Formats, FileRoundTrip, testing::ValuesIn(RoundTrips()),
                         [](const testing::TestParamInfo<RoundTrip> &info) {
                             std::ostringstream name;
                             PrintTo(info.param, &name);
                             return name.str();
                         });

// Saves in a child process, prints its messages as "[level] text" lines to standard
// error and exits with 0 when the save was refused, 1 when it went through.
void Save_InChildExpectingRefusal(SaveFixture &save)
{
    MessageCapture capture;
    const bool saved = save.file.Save();
    for (const auto &entry : capture.Entries())
        std::fprintf(stderr, "[%d] %s\n", static_cast<int>(entry.level), entry.text.c_str());
    std::exit(saved ? 1 : 0);
}

// The two error lines of a refused save: what failed, then why.
std::string Regex_Refusal(const char *failure, const std::string &reason, const std::string &path)
{
    return "\\[2\\] " + Regex_Escape(std::string("File::Save () :  ") + failure + " :  \"" + path + "\"") +
           "\n\\[2\\] " + Regex_Escape("File::Save () :  " + reason + " :  \"" + path + "\"");
}

// A write that fails (here: the file-size limit of a child process) reports the
// error and its reason, never "saved", removes the temporary file and leaves the
// old file as it was. The program's own start-up keeps the signal of the limit
// from ending the process in the middle of the save.
TEST(FileSaveDeathTest, FailingWriteKeepsOldFile)
{
    TempDir dir;
    const std::string path = dir.Join("old.wav");
    const Bytes old = Wav_Canonical(1, 8, 8000, Bytes(100, 0x42));
    File_WriteBytes(path, old);

    // Runs in the child: saves a file far larger than the limit allows.
    const auto save_limited = [&path] {
        SaveFixture save(path, FILE_FORMAT__RIFF, 16, 48000, 200000);
        save.Wave_Append(std::vector<int32_t>(200000, 65536));
        signal(SIGXFSZ, SIG_DFL);
        Process_Signals_Setup();
        rlimit limit;
        limit.rlim_cur = limit.rlim_max = 100000;
        setrlimit(RLIMIT_FSIZE, &limit);
        Save_InChildExpectingRefusal(save);
    };
    EXPECT_EXIT(save_limited(), testing::ExitedWithCode(0), Regex_Refusal("can't write file", "File too large", path));

    EXPECT_EQ(File_ReadBytes(path), old);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"old.wav"});
}

// Replacing goes by rename, which asks only for the directory's permission: a file
// its user may not write must be refused before, and stay as it was. The child
// saves as a user without privileges in a directory everyone may write.
TEST(FileSaveDeathTest, ReadOnlyFileIsRefused)
{
    TempDir dir;
    ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
    const std::string path = dir.Join("locked.raw8");
    const Bytes old(5, 1);
    File_WriteBytes(path, old);
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);

    const auto save_unprivileged = [&path] {
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            std::exit(3);
        SaveFixture save(path, FILE_FORMAT__RAW, 8, 48000, 2);
        save.Wave_Append({Sample_FromU8(7), Sample_FromU8(9)});
        Save_InChildExpectingRefusal(save);
    };
    EXPECT_EXIT(save_unprivileged(), testing::ExitedWithCode(0),
                Regex_Refusal("can't open file", "Permission denied", path));

    EXPECT_EQ(File_ReadBytes(path), old);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"locked.raw8"});
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0444u);
}

TEST(FileSave, UnsupportedWidthKeepsOldFile)
{
    TempDir dir;
    const std::string path = dir.Join("wide.wav");
    const Bytes old = Wav_Canonical(1, 8, 8000, Bytes(10, 0x42));
    File_WriteBytes(path, old);
    SaveFixture save(path, FILE_FORMAT__RIFF, 40, 48000, 2);
    save.Wave_Append({1, 2});
    MessageCapture capture;
    EXPECT_FALSE(save.file.Save());
    EXPECT_EQ(capture.Entries(),
              (Entries{{E, "File::Save () :  internal error - 'm_bytes_per_sample' is 5, for file :  \"" + path + "\""}}));
    EXPECT_EQ(File_ReadBytes(path), old);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"wide.wav"});
}

// A file with no samples writes no frame and claims no missing sample.
TEST(FileSave, EmptyFileSavesHeaderOnly)
{
    TempDir dir;
    const std::string path = dir.Join("empty.wav");
    SaveFixture save(path, FILE_FORMAT__RIFF, 16, 48000, 0);
    save.Wave_Append({});
    save.Wave_Append({});
    MessageCapture capture;
    ASSERT_TRUE(save.file.Save());
    EXPECT_EQ(capture.Entries(), (Entries{{N, "file \"" + path + "\" saved"}}));
    EXPECT_EQ(File_ReadBytes(path), Wav_Canonical(2, 16, 48000, Bytes()));
}

TEST(FileSave, ReplacedFileKeepsItsPermissions)
{
    TempDir dir;
    const std::string path = dir.Join("mode.raw8");
    File_WriteBytes(path, Bytes(5, 1));
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    SaveFixture save(path, FILE_FORMAT__RAW, 8, 48000, 2);
    save.Wave_Append({Sample_FromU8(7), Sample_FromU8(9)});
    MessageCapture capture;
    ASSERT_TRUE(save.file.Save());
    EXPECT_EQ(File_ReadBytes(path), (Bytes{7, 9}));
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}

// A file is written only whole: with every one of its waves there, each holding
// the samples it was loaded with. Otherwise nothing is written and the file on
// disk stays byte for byte as it was.
struct RefusedCase
{
    const char *name;
    std::function<void(SaveFixture &)> prepare;
    std::string error; // before the path
};

void PrintTo(const RefusedCase &c, std::ostream *os)
{
    *os << c.name;
}

class FileSaveRefused : public testing::TestWithParam<RefusedCase>
{
};

TEST_P(FileSaveRefused, NothingIsWritten)
{
    const RefusedCase &c = GetParam();
    TempDir dir;
    const std::string path = dir.Join("old.wav");
    const Bytes old = Wav_Canonical(2, 16, 44100, Bytes(40, 0x42));
    File_WriteBytes(path, old);
    SaveFixture save(path, FILE_FORMAT__RIFF, 16, 44100, 10);
    save.file.m_info.channels_num = 2;
    c.prepare(save);

    MessageCapture capture;
    EXPECT_FALSE(save.file.Save());
    EXPECT_EQ(capture.Entries(), (Entries{{E, c.error + " :  \"" + path + "\""}}));
    EXPECT_EQ(File_ReadBytes(path), old);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"old.wav"});
}

INSTANTIATE_TEST_SUITE_P(
    FileStates, FileSaveRefused,
    testing::Values(
        // A load that failed or was refused (24 bits, too many channels, a file cut
        // short) leaves the file without waves while its record still counts them.
        RefusedCase{"waves_never_attached", [](SaveFixture &) {},
                    "File::Save () :  file has no waves loaded, nothing saved"},
        // "Manage wave(s)" emptied: no channel left at all.
        RefusedCase{"every_wave_removed",
                    [](SaveFixture &save) {
                        save.Wave_Append(std::vector<int32_t>(10, 1));
                        ASSERT_TRUE(save.file.Wave_Remove(0));
                        EXPECT_EQ(save.file.m_info.channels_num, 0);
                    },
                    "File::Save () :  file has no waves loaded, nothing saved"},
        // A wave whose array was refused is attached but holds nothing.
        RefusedCase{"wave_without_samples",
                    [](SaveFixture &save) {
                        save.Wave_Append(std::vector<int32_t>(10, 1));
                        save.waves.push_back(std::make_unique<Wave>());
                        save.waves.back()->m_project_ix = 5;
                        save.waves.back()->m_is_unloaded = true;
                        ASSERT_TRUE(save.file.Wave_Add(1, save.waves.back().get()));
                    },
                    "File::Save () :  wave 5 has not been loaded, nothing saved"},
        // Samples given to such a wave later (an insertion) are not the file's.
        RefusedCase{"unloaded_wave_given_samples",
                    [](SaveFixture &save) {
                        save.Wave_Append(std::vector<int32_t>(10, 1)).m_project_ix = 3;
                        Wave &wave = save.Wave_Append(std::vector<int32_t>(10, 2));
                        wave.m_project_ix = 4;
                        wave.m_is_unloaded = true;
                    },
                    "File::Save () :  wave 4 has not been loaded, nothing saved"}),
    [](const testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.name); });

// Where a save lands on a real file system: through symbolic links to the file
// they end at, within the name limit, keeping the owner; refused, with the
// reason on a second line, where the target cannot be replaced.
struct PathCase
{
    const char *name;
    // Makes what lies at the path and answers the path to save to.
    std::function<std::string(TempDir &)> prepare;
    const char *reason; // null: saved
    // What must hold afterwards, besides the messages.
    std::function<void(TempDir &, const std::string &path)> check;
    bool needs_privilege = false; // skipped for a user who may not give files away
};

void PrintTo(const PathCase &c, std::ostream *os)
{
    *os << c.name;
}

class FileSavePath : public testing::TestWithParam<PathCase>
{
};

const Bytes SAVED_BYTES = {7, 9};
const Bytes OLD_BYTES(5, 1);

std::vector<std::string> Names_Sorted(const std::string &directory)
{
    std::vector<std::string> names;
    if (DIR *dir = opendir(directory.c_str()))
    {
        while (const dirent *entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string Link_Read(const std::string &path)
{
    char text[4096];
    const ssize_t length = readlink(path.c_str(), text, sizeof text);
    return length < 0 ? std::string("(no link)") : std::string(text, size_t(length));
}

TEST_P(FileSavePath, LandsWhereItMust)
{
    const PathCase &c = GetParam();
    if (c.needs_privilege && geteuid() != 0)
        GTEST_SKIP() << "only a privileged user may give a file to another owner";
    TempDir dir;
    const std::string path = c.prepare(dir);
    ASSERT_FALSE(HasFailure());
    SaveFixture save(path, FILE_FORMAT__RAW, 8, 48000, 2);
    save.Wave_Append({Sample_FromU8(7), Sample_FromU8(9)});
    MessageCapture capture;
    const bool saved = save.file.Save();
    if (c.reason)
    {
        EXPECT_FALSE(saved);
        const Entries expected = {{E, "File::Save () :  can't open file :  \"" + path + "\""},
                                  {E, "File::Save () :  " + std::string(c.reason) + " :  \"" + path + "\""}};
        EXPECT_EQ(capture.Entries(), expected);
    }
    else
    {
        EXPECT_TRUE(saved);
        EXPECT_EQ(capture.Entries(), (Entries{{N, "file \"" + path + "\" saved"}}));
    }
    c.check(dir, path);
}

std::string Old_Write(TempDir &dir, const std::string &name)
{
    File_WriteBytes(dir.Join(name), OLD_BYTES);
    return dir.Join(name);
}

INSTANTIATE_TEST_SUITE_P(
    Targets, FileSavePath,
    testing::Values(
        PathCase{"link_to_a_file",
                 [](TempDir &dir) {
                     Old_Write(dir, "real.raw8");
                     EXPECT_EQ(symlink(dir.Join("real.raw8").c_str(), dir.Join("link.raw8").c_str()), 0);
                     return dir.Join("link.raw8");
                 },
                 nullptr,
                 [](TempDir &dir, const std::string &path) {
                     EXPECT_EQ(Link_Read(path), dir.Join("real.raw8"));
                     EXPECT_EQ(File_ReadBytes(dir.Join("real.raw8")), SAVED_BYTES);
                     EXPECT_EQ(dir.Names().size(), 2u);
                 }},
        // Relative links are read from their own directory, down a chain of two.
        PathCase{"relative_links_into_another_directory",
                 [](TempDir &dir) {
                     EXPECT_EQ(mkdir(dir.Join("sub").c_str(), 0755), 0);
                     Old_Write(dir, "sub/real.raw8");
                     EXPECT_EQ(symlink("real.raw8", dir.Join("sub/inner.raw8").c_str()), 0);
                     EXPECT_EQ(symlink("sub/inner.raw8", dir.Join("outer.raw8").c_str()), 0);
                     return dir.Join("outer.raw8");
                 },
                 nullptr,
                 [](TempDir &dir, const std::string &path) {
                     EXPECT_EQ(Link_Read(path), "sub/inner.raw8");
                     EXPECT_EQ(Link_Read(dir.Join("sub/inner.raw8")), "real.raw8");
                     EXPECT_EQ(File_ReadBytes(dir.Join("sub/real.raw8")), SAVED_BYTES);
                     EXPECT_EQ(Names_Sorted(dir.Path()), (std::vector<std::string>{"outer.raw8", "sub"}));
                     EXPECT_EQ(Names_Sorted(dir.Join("sub")), (std::vector<std::string>{"inner.raw8", "real.raw8"}));
                 }},
        // A dangling link: the file it names is made, the link stays.
        PathCase{"dangling_link",
                 [](TempDir &dir) {
                     EXPECT_EQ(symlink("made.raw8", dir.Join("link.raw8").c_str()), 0);
                     return dir.Join("link.raw8");
                 },
                 nullptr,
                 [](TempDir &dir, const std::string &path) {
                     EXPECT_EQ(Link_Read(path), "made.raw8");
                     EXPECT_EQ(File_ReadBytes(dir.Join("made.raw8")), SAVED_BYTES);
                 }},
        // A loop of links ends nowhere: refused, the links as they were.
        PathCase{"loop_of_links",
                 [](TempDir &dir) {
                     EXPECT_EQ(symlink("b.raw8", dir.Join("a.raw8").c_str()), 0);
                     EXPECT_EQ(symlink("a.raw8", dir.Join("b.raw8").c_str()), 0);
                     return dir.Join("a.raw8");
                 },
                 "Too many levels of symbolic links",
                 [](TempDir &dir, const std::string &path) {
                     EXPECT_EQ(Link_Read(path), "b.raw8");
                     EXPECT_EQ(Link_Read(dir.Join("b.raw8")), "a.raw8");
                     EXPECT_EQ(dir.Names().size(), 2u);
                 }},
        // Names up to the file system's limit: the temporary name stays within it.
        PathCase{"name_of_248_bytes_replacing",
                 [](TempDir &dir) { return Old_Write(dir, std::string(243, 'n') + ".raw8"); }, nullptr,
                 [](TempDir &dir, const std::string &path) {
                     EXPECT_EQ(File_ReadBytes(path), SAVED_BYTES);
                     EXPECT_EQ(dir.Names().size(), 1u);
                 }},
        PathCase{"name_of_250_bytes",
                 [](TempDir &dir) { return dir.Join(std::string(245, 'n') + ".raw8"); }, nullptr,
                 [](TempDir &dir, const std::string &path) {
                     EXPECT_EQ(File_ReadBytes(path), SAVED_BYTES);
                     EXPECT_EQ(dir.Names().size(), 1u);
                 }},
        // Cut short inside a two-byte character: the temporary name must still be made.
        PathCase{"name_of_255_bytes_in_utf8",
                 [](TempDir &dir) {
                     std::string name;
                     while (name.size() < 250)
                         name += "\xC3\xA9"; // é
                     return Old_Write(dir, name + ".raw8");
                 },
                 nullptr,
                 [](TempDir &dir, const std::string &path) {
                     EXPECT_EQ(File_ReadBytes(path), SAVED_BYTES);
                     EXPECT_EQ(dir.Names().size(), 1u);
                 }},
        // The replaced file keeps its owner, group and mode.
        PathCase{"owner_and_group_kept",
                 [](TempDir &dir) {
                     const std::string path = Old_Write(dir, "theirs.raw8");
                     EXPECT_EQ(chown(path.c_str(), 65534, 65534), 0);
                     EXPECT_EQ(chmod(path.c_str(), 0604), 0);
                     return path;
                 },
                 nullptr,
                 [](TempDir &, const std::string &path) {
                     struct stat status;
                     ASSERT_EQ(stat(path.c_str(), &status), 0);
                     EXPECT_EQ(status.st_uid, 65534u);
                     EXPECT_EQ(status.st_gid, 65534u);
                     EXPECT_EQ(status.st_mode & 07777, 0604u);
                     EXPECT_EQ(File_ReadBytes(path), SAVED_BYTES);
                 },
                 true},
        PathCase{"missing_directory", [](TempDir &dir) { return dir.Join("none/x.raw8"); },
                 "No such file or directory",
                 [](TempDir &dir, const std::string &) { EXPECT_TRUE(dir.Names().empty()); }},
        PathCase{"directory_in_the_way",
                 [](TempDir &dir) {
                     EXPECT_EQ(mkdir(dir.Join("d.raw8").c_str(), 0755), 0);
                     return dir.Join("d.raw8");
                 },
                 "Is a directory",
                 [](TempDir &dir, const std::string &path) {
                     struct stat status;
                     ASSERT_EQ(lstat(path.c_str(), &status), 0);
                     EXPECT_TRUE(S_ISDIR(status.st_mode));
                     EXPECT_EQ(dir.Names().size(), 1u);
                 }},
        // A FIFO (or a device) is no file to replace.
        PathCase{"fifo_in_the_way",
                 [](TempDir &dir) {
                     EXPECT_EQ(mkfifo(dir.Join("pipe.raw8").c_str(), 0644), 0);
                     return dir.Join("pipe.raw8");
                 },
                 "Not a regular file",
                 [](TempDir &dir, const std::string &path) {
                     struct stat status;
                     ASSERT_EQ(lstat(path.c_str(), &status), 0);
                     EXPECT_TRUE(S_ISFIFO(status.st_mode));
                     EXPECT_EQ(dir.Names().size(), 1u);
                 }}),
    [](const testing::TestParamInfo<PathCase> &info) { return std::string(info.param.name); });

} // namespace
