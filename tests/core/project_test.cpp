/*
 * Tests how a project opens, lists, processes and saves sound files, using real files written into
 * a temporary directory. A test body makes its files with the write helpers, opens them through a
 * Project, then compares counts, positions and the messages a MessageCapture recorded. Failed
 * loads come in two kinds that the tests keep apart: the file is not listed at all, or it stays
 * listed with an empty wave or none. The parameterized suite passes such files on to FileSave and
 * compares the disk before and after. Calls that may hang, run short of memory or end the process
 * run in a death test child.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>

#include "data/sample.h"
#include "sound/project.h"
#include "sound_test_support.h"
#include "test_support.h"

namespace {

using Entries = std::vector<MessageCapture::Entry>;
constexpr MessageLevel W = MessageLevel::Warning;
constexpr MessageLevel E = MessageLevel::Error;

class ProjectTest : public testing::Test
{
protected:
    // A canonical 16-bit WAVE file of `channels` channels and `frames` frames.
    std::string Wav_Write(const std::string &name, uint16_t channels, uint32_t frames, uint32_t rate = 48000)
    {
        const std::string path = m_dir.Join(name);
        // Two bytes per sample: 7 frames of 2 channels give 7 * 2 * 2 = 28 bytes. The cast comes
        // first so that the whole product is worked out in size_t.
        File_WriteBytes(path, Wav_Canonical(channels, 16, rate, Bytes(size_t(frames) * channels * 2, 0x11)));
        return path;
    }
    // Writes headerless bytes, so only the extension in `name` decides how they are read: 100
    // bytes are 50 samples as .raw16, 10 bytes are 10 samples as .raw8.
    std::string Raw_Write(const std::string &name, size_t bytes)
    {
        const std::string path = m_dir.Join(name);
        File_WriteBytes(path, Bytes(bytes, 0x80));
        return path;
    }

    // Members are destroyed in reverse order, so the project goes before the directory that holds
    // its files.
    DebugCheckFailsTest m_checks;
    TempDir m_dir;
    Project m_project;
};

TEST_F(ProjectTest, OpensRawAndRiffByExtensionInOrder)
{
    const std::string a = Raw_Write("a.raw16", 100);
    // The upper-case extension checks that the match ignores case.
    const std::string b = Raw_Write("B.RAW8", 10);
    const std::string c = Wav_Write("c.wav", 2, 7, 44100);
    MessageCapture capture;
    m_project.Files_Open({a, b, c});
    EXPECT_TRUE(capture.Entries().empty());
    ASSERT_EQ(m_project.m_files_num, 3u);
    // One wave from each raw file and two from the stereo file: 1 + 1 + 2 = 4.
    ASSERT_EQ(m_project.m_waves_num, 4u);

    const FileInfo &ia = m_project.m_files[0]->m_info;
    EXPECT_EQ(m_project.m_files[0]->m_file_name, a);
    EXPECT_EQ(ia.format, FILE_FORMAT__RAW);
    EXPECT_EQ(ia.bits_per_sample, 16);
    EXPECT_EQ(ia.channels_num, 1);
    // A raw file has no header to give a rate or a channel count; it comes in as mono at 48000.
    EXPECT_EQ(ia.sample_rate, 48000u);
    EXPECT_EQ(ia.samples_num, 50u);
    const FileInfo &ib = m_project.m_files[1]->m_info;
    EXPECT_EQ(ib.format, FILE_FORMAT__RAW);
    EXPECT_EQ(ib.bits_per_sample, 8);
    EXPECT_EQ(ib.samples_num, 10u);
    const FileInfo &ic = m_project.m_files[2]->m_info;
    EXPECT_EQ(ic.format, FILE_FORMAT__RIFF);
    EXPECT_EQ(ic.channels_num, 2);
    EXPECT_EQ(ic.sample_rate, 44100u);

    // Each file and wave stores its own position in the project's tables, and the stored number
    // must agree with the real place.
    for (uint32_t i = 0; i < 3; ++i)
        EXPECT_EQ(m_project.m_files[i]->m_project_ix, static_cast<int32_t>(i));
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(m_project.m_waves[i]->m_project_ix, static_cast<int32_t>(i));
    // A file's wave list points at the very objects the project owns. The second channel of c.wav
    // follows the two raw waves and the first channel, so it is wave 3.
    EXPECT_EQ(m_project.m_files[2]->m_waves[1], m_project.m_waves[3].get());
    EXPECT_EQ(m_project.m_waves[1]->m_data[0], Sample_FromU8(0x80));
    EXPECT_EQ(m_project.m_waves[3]->m_samples_num, 7u);
}

TEST_F(ProjectTest, UnrecognisedFileLeavesProjectUnchanged)
{
    const std::string path = m_dir.Join("notes.txt");
    File_WriteBytes(path, Bytes{'h', 'e', 'l', 'l', 'o', '\n'});
    MessageCapture capture;
    EXPECT_FALSE(m_project.File_Open(path));
    // An unknown type is only a warning, unlike a file that cannot be opened, which is an error.
    EXPECT_EQ(capture.Entries(), (Entries{{W, "file fourcc has not been recognized :  \"" + path + "\""}}));
    EXPECT_EQ(m_project.m_files_num, 0u);
    EXPECT_EQ(m_project.m_waves_num, 0u);
}

TEST_F(ProjectTest, MissingWaveFileCannotOpen)
{
    const std::string path = m_dir.Join("gone.wav");
    MessageCapture capture;
    EXPECT_FALSE(m_project.File_Open(path));
    // Two entries are expected in this order: first what failed, then the system's reason for it.
    EXPECT_EQ(capture.Entries(), (Entries{{E, "can't open file :  \"" + path + "\""},
                                          {E, "No such file or directory :  \"" + path + "\""}}));
    // A WAVE file needs its header read before it can be listed, so nothing is added here. A
    // missing raw file behaves differently, see MissingRawFileKeepsAnEmptyWave.
    EXPECT_EQ(m_project.m_files_num, 0u);
}

// A file cut short after its header was read: its waves stay in the list
// without samples.
TEST_F(ProjectTest, LoadEndingEarlyLeavesEmptyWaves)
{
    const std::string path = m_dir.Join("cut.wav");
    File_WriteBytes(path, Wav_Canonical(2, 16, 48000, Bytes(4 * 100, 0x11)));
    File *file = nullptr;
    // Creation and loading are called apart, so that the file can be cut between them. File_Create
    // has already taken in a header that promises 400 bytes of samples.
    ASSERT_TRUE(m_project.File_Create(path, file));
    // Leaves the 44-byte header and 40 of the 400 sample bytes, that is 10 of 100 frames.
    ASSERT_EQ(truncate(path.c_str(), 44 + 40), 0);
    MessageCapture capture;
    // The result is true although the read failed: it does not tell whether samples arrived.
    // Callers have to look at m_is_unloaded or at the messages for that.
    EXPECT_TRUE(m_project.File_CreateAndLoadWaves(file));
    EXPECT_EQ(capture.Entries(), (Entries{{E, "File::Waves_Load () :  can't read file :  \"" + path + "\""}}));
    ASSERT_EQ(m_project.m_waves_num, 2u);
    for (int j = 0; j < 2; ++j)
    {
        EXPECT_EQ(m_project.m_waves[j]->m_samples_num, 0u);
        EXPECT_FALSE(m_project.m_waves[j]->m_data);
        EXPECT_TRUE(m_project.m_waves[j]->m_is_unloaded);
    }
    // The two waves remain in the project's table, but the file no longer counts them as its own.
    EXPECT_EQ(m_project.m_files[0]->m_containing_waves_num, 0);
}

// A raw file that cannot be read stays in the project with an empty wave; the
// load reports why.
TEST_F(ProjectTest, MissingRawFileKeepsAnEmptyWave)
{
    const std::string path = m_dir.Join("gone.raw8");
    MessageCapture capture;
    // No header has to be read for a raw file, so it is listed before the open fails and the call
    // still answers true.
    EXPECT_TRUE(m_project.File_Open(path));
    EXPECT_EQ(capture.Entries(), (Entries{{E, "File::Waves_Load () :  can't open file :  \"" + path + "\""},
                                          {E, "File::Waves_Load () :  No such file or directory :  \"" + path + "\""}}));
    ASSERT_EQ(m_project.m_files_num, 1u);
    EXPECT_EQ(m_project.m_files[0]->m_containing_waves_num, 0);
    ASSERT_EQ(m_project.m_waves_num, 1u);
    EXPECT_EQ(m_project.m_waves[0]->m_samples_num, 0u);
}

TEST_F(ProjectTest, SeventeenChannelsRefused)
{
    const std::string path = Wav_Write("many.wav", 17, 3);
    MessageCapture capture;
    // One channel more than the 16 a file may have. The answer is false, yet the file itself stays
    // listed, without waves.
    EXPECT_FALSE(m_project.File_Open(path));
    EXPECT_EQ(capture.Entries(), (Entries{{E, "Project::File_CreateAndLoadWaves () :  17 waves, max is 16, in file :  \"" +
                                                  path + "\""}}));
    ASSERT_EQ(m_project.m_files_num, 1u);
    EXPECT_EQ(m_project.m_files[0]->m_containing_waves_num, 0);
    EXPECT_EQ(m_project.m_waves_num, 0u);
}

TEST_F(ProjectTest, WavesLimit)
{
    const std::string sixteen = Wav_Write("sixteen.wav", 16, 2);
    const std::string mono = Raw_Write("mono.raw8", 2);
    const std::string six = Wav_Write("six.wav", 6, 2);
    // 63 files of 16 waves make 1008, and 12 mono files bring the total to 1020, four short of the
    // limit of 1024.
    for (int i = 0; i < 63; ++i)
        ASSERT_TRUE(m_project.File_Open(sixteen));
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(m_project.File_Open(mono));
    ASSERT_EQ(m_project.m_waves_num, 1020u);
    MessageCapture capture;
    // Six more waves would make 1026. The file is refused as a whole: the four free places are not
    // filled with its first four channels.
    EXPECT_FALSE(m_project.File_Open(six));
    EXPECT_EQ(capture.Entries(), (Entries{{E, "Project::File_CreateAndLoadWaves () :  waves limit reached, 1024  is max, "
                                              "breaking on file :  \"" +
                                                  six + "\""}}));
    EXPECT_EQ(m_project.m_waves_num, 1020u);
    // 63 + 12 + 1: the refused file is listed too, at position 75.
    EXPECT_EQ(m_project.m_files_num, 76u);
    EXPECT_EQ(m_project.m_files[75]->m_containing_waves_num, 0);
}

TEST_F(ProjectTest, FilesLimitIsSilent)
{
    const std::string path = Raw_Write("x.raw8", 4);
    File *file = nullptr;
    // The same path is accepted again and again; the table does not look for duplicates.
    for (uint32_t i = 0; i < PROJECT_FILES_MAX; ++i)
        ASSERT_TRUE(m_project.File_Create(path, file));
    MessageCapture capture;
    file = nullptr;
    // A full table gives no message, so a caller learns of it only from the result. The output
    // pointer is left as it was.
    EXPECT_FALSE(m_project.File_Create(path, file));
    EXPECT_EQ(file, nullptr);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(m_project.m_files_num, PROJECT_FILES_MAX);
}

TEST_F(ProjectTest, RemovingFirstFileKeepsItsWaves)
{
    m_project.Files_Open({Wav_Write("one.wav", 2, 3), Wav_Write("two.wav", 1, 3)});
    // Kept to show that removal shifts the table entry and does not make a new File: the pointer
    // must be the same at position 0.
    File *second = m_project.m_files[1].get();
    m_project.File_Remove(0);
    ASSERT_EQ(m_project.m_files_num, 1u);
    EXPECT_EQ(m_project.m_files[0].get(), second);
    // The stored position has to follow the shift from 1 to 0, or later calls by position would
    // reach the wrong file.
    EXPECT_EQ(second->m_project_ix, 0);
    // Waves belong to the project and not to the file, so the two waves of the removed file are
    // still there beside the one of the second.
    EXPECT_EQ(m_project.m_waves_num, 3u);
    EXPECT_EQ(m_project.m_waves[0]->m_samples_num, 3u);
}

TEST_F(ProjectTest, FileSaveChecksItsRequest)
{
    MessageCapture capture;
    // The three refusals are met one after another: an empty project, a position past the two
    // files, and a file whose save name was not chosen.
    EXPECT_FALSE(m_project.FileSave(0));
    m_project.Files_Open({Wav_Write("one.wav", 1, 3), Wav_Write("two.wav", 1, 3)});
    EXPECT_FALSE(m_project.FileSave(3));
    EXPECT_FALSE(m_project.FileSave(1));
    const Entries expected = {{E, "Project::FileSave () :  no files while requested to save file 0"},
                              {E, "Project::FileSave () :  requested to save file 3, 2 currently exist"},
                              {E, "Project::FileSave () :  file 1 save name has not been chosen"}};
    EXPECT_EQ(capture.Entries(), expected);

    // Drops the three errors so that the next comparison sees only the message of the successful
    // save.
    capture.Clear();
    File &file = *m_project.m_files[1];
    file.m_file_name = m_dir.Join("saved.wav");
    file.m_save_name_chosen = true;
    EXPECT_TRUE(m_project.FileSave(1));
    EXPECT_EQ(capture.Entries(), (Entries{{MessageLevel::Notify, "file \"" + file.m_file_name + "\" saved"}}));
    // The samples went from disk into waves and back out under a new name; for 16-bit data this
    // must give the same bytes.
    EXPECT_EQ(File_ReadBytes(file.m_file_name), File_ReadBytes(m_dir.Join("two.wav")));
}

struct Visit
{
    // Project positions of the waves in the order the callback met them.
    std::vector<int32_t> order;
};

// Halves a wave's length and rate, as a processing operation would.
void Wave_Halve(void *user_data, Wave &wave)
{
    static_cast<Visit *>(user_data)->order.push_back(wave.m_project_ix);
    // Processing works on a second buffer: size it, fill it from m_data, then commit. With 8
    // samples the new size is 4 and the last index read is 2 * 3 = 6. A failed assertion here
    // returns from this callback only, not from the test.
    ASSERT_TRUE(wave.SetSize_ForProcessing(wave.m_samples_num / 2));
    for (uint64_t i = 0; i < wave.m_samples_num_processing; ++i)
        wave.m_data_processing[i] = wave.m_data[2 * i];
    // The commit puts the new samples and their length in place of the old, so m_data must not be
    // read as the source after it.
    wave.Data_CommitProcessing();
    wave.m_sample_rate /= 2;
}

TEST_F(ProjectTest, ForEachSelectedRunsInOrderAndRefreshesFiles)
{
    // The stereo file gives waves 0 and 1, the mono file wave 2.
    m_project.Files_Open({Wav_Write("stereo.wav", 2, 8), Wav_Write("mono.wav", 1, 8)});
    Visit visit;
    {
        MessageCapture capture;
        // An empty selection warns and never reaches the callback.
        m_project.Waves_ForEachSelected({}, Wave_Halve, &visit);
        EXPECT_EQ(capture.Entries(), (Entries{{W, "no waves selected"}}));
        EXPECT_TRUE(visit.order.empty());
    }
    MessageCapture capture;
    // The selection is given backwards on purpose: waves are visited in project order. Wave 0 is
    // left out, so the stereo file ends up with waves of unequal length and rate.
    m_project.Waves_ForEachSelected({2, 1}, Wave_Halve, &visit);
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(visit.order, (std::vector<int32_t>{1, 2}));
    // The stereo file: its longest wave is still 8, its last wave's rate is halved.
    EXPECT_EQ(m_project.m_files[0]->m_info.samples_num, 8u);
    EXPECT_EQ(m_project.m_files[0]->m_info.sample_rate, 24000u);
    // The only wave of this file was halved, so the file's info follows it: 8 to 4 samples, 48000
    // to 24000.
    EXPECT_EQ(m_project.m_files[1]->m_info.samples_num, 4u);
    EXPECT_EQ(m_project.m_files[1]->m_info.sample_rate, 24000u);
}

TEST_F(ProjectTest, CommonSampleRate)
{
    m_project.Files_Open({Wav_Write("a.wav", 1, 2, 44100), Wav_Write("b.wav", 1, 2, 48000),
                          Wav_Write("c.wav", 1, 2, 48000)});
    uint32_t rate = 0;
    {
        MessageCapture capture;
        // False has two meanings here: nothing selected, which warns, and rates that differ, which
        // is silent.
        EXPECT_FALSE(m_project.Waves_GetSampleRate({}, rate));
        EXPECT_EQ(capture.Entries(), (Entries{{W, "no waves selected"}}));
    }
    MessageCapture capture;
    EXPECT_TRUE(m_project.Waves_GetSampleRate({1, 2}, rate));
    EXPECT_EQ(rate, 48000u);
    // Wave 0 is at 44100 and the others are at 48000, so there is no common rate.
    EXPECT_FALSE(m_project.Waves_GetSampleRate({0, 1, 2}, rate));
    EXPECT_TRUE(capture.Entries().empty());
}

// A raw file of 4 GiB or more keeps its real length; the wave's own limit refuses it.
TEST_F(ProjectTest, RawFileOfFourGibibytesDoesNotWrap)
{
    const std::string path = m_dir.Join("huge.raw8");
    File_WriteBytes(path, Bytes());
    // Two samples past 2^32: a 32-bit count would wrap to 2 and the load would seem to succeed.
    ASSERT_EQ(truncate(path.c_str(), (int64_t(1) << 32) + 2), 0); // sparse: costs no disk
    MessageCapture capture;
    EXPECT_TRUE(m_project.File_Open(path));
    ASSERT_EQ(m_project.m_files_num, 1u);
    EXPECT_EQ(m_project.m_files[0]->m_info.samples_num, 4294967298u);
    // At 4 bytes a sample in memory, 4294967298 samples need 17179869192 bytes. The second entry
    // follows from the first: the wave stays at size 0 while the file's info keeps the true count.
    const Entries expected = {
        {E, "Wave :  attempt to allocate 17179869192 bytes of memory has been blocked, 2147483648 max allowed"},
        {W, "File::Waves_Load () :  wave size 0 is not equal to samples number 4294967298  in file :  \"" + path + "\""}};
    EXPECT_EQ(capture.Entries(), expected);
    EXPECT_FALSE(m_project.m_waves[0]->m_data);
    EXPECT_TRUE(m_project.m_waves[0]->m_is_unloaded);
}

// A file whose load failed or was refused, or whose waves are not all loaded, is
// never saved, not even over its own path: one error naming the file, nothing
// written, the file on disk as it was.
struct SaveRefusedCase
{
    const char *name;
    // Opens and changes files; answers the position of the file to save and the
    // error expected before its path.
    std::function<std::pair<int32_t, std::string>(Project &, TempDir &)> prepare;
};

// GoogleTest finds this overload through the type's namespace and uses it to show the parameter by
// name in its output.
void PrintTo(const SaveRefusedCase &c, std::ostream *os)
{
    *os << c.name;
}

// What tells a file on disk from any other: a replaced or rewritten file differs
// in inode, size or time; a small one is compared byte for byte as well.
struct FileState
{
    ino_t inode = 0;
    off_t size = 0;
    int64_t modified_ns = 0;
    Bytes bytes;
    bool operator==(const FileState &other) const
    {
        return inode == other.inode && size == other.size && modified_ns == other.modified_ns && bytes == other.bytes;
    }
};

void PrintTo(const FileState &state, std::ostream *os)
{
    *os << "inode " << state.inode << ", " << state.size << " bytes, modified " << state.modified_ns;
}

// Reads the state afresh from disk. A path that stat() cannot answer for gives the default state,
// with inode 0 and size 0.
FileState FileState_Get(const std::string &path)
{
    FileState state;
    struct stat status;
    if (stat(path.c_str(), &status) != 0)
        return state;
    state.inode = status.st_ino;
    state.size = status.st_size;
    // Nanoseconds are included because a rewrite within the same second would otherwise show the
    // same time.
    state.modified_ns = int64_t(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    // Contents are read only up to 1 MiB, which keeps the 512 MiB sparse file out of memory; for
    // that one inode, size and time have to do.
    if (status.st_size <= (1 << 20))
        state.bytes = File_ReadBytes(path);
    return state;
}

const char *const SAVE_REFUSED__NO_WAVES = "File::Save () :  file has no waves loaded, nothing saved";

std::string Wav_WriteIn(TempDir &dir, const std::string &name, uint16_t channels, uint16_t bits, uint32_t frames)
{
    const std::string path = dir.Join(name);
    // The division by 8 comes last: 300000 frames * 2 channels * 16 bits / 8 = 1200000 bytes.
    File_WriteBytes(path, Wav_Canonical(channels, bits, 48000, Bytes(size_t(frames) * channels * bits / 8, 0x11)));
    return path;
}

// A raw 8-bit file of 2^29 samples: 2^31 bytes of samples, past what one wave may
// take. Sparse, with marks at both ends.
std::string Raw_WriteRefused(TempDir &dir)
{
    const std::string path = dir.Join("huge.raw8");
    File_WriteBytes(path, Bytes(16, 0x81));
    EXPECT_EQ(truncate(path.c_str(), int64_t(1) << 29), 0);
    return path;
}

class ProjectSaveRefused : public ProjectTest, public testing::WithParamInterface<SaveRefusedCase>
{
};

TEST_P(ProjectSaveRefused, OverItsOwnPathNothingIsWritten)
{
    const std::pair<int32_t, std::string> target = GetParam().prepare(m_project, m_dir);
    // The expectations inside prepare() record failures without stopping, so the test has to stop
    // here if the setup went wrong.
    ASSERT_FALSE(HasFailure());
    File &file = *m_project.m_files[size_t(target.first)];
    // Without this the save would be refused for want of a chosen name, and the check under test
    // would not be reached.
    file.m_save_name_chosen = true;
    // Taken after prepare(), which itself writes and truncates files.
    const FileState before = FileState_Get(file.m_file_name);
    const std::vector<std::string> names = m_dir.Names();
    MessageCapture capture;
    EXPECT_FALSE(m_project.FileSave(target.first));
    EXPECT_EQ(capture.Entries(), (Entries{{E, target.second + " :  \"" + file.m_file_name + "\""}}));
    EXPECT_EQ(FileState_Get(file.m_file_name), before);
    // The list of names must not change either, so a temporary file left behind would fail the
    // test.
    EXPECT_EQ(m_dir.Names(), names);
}

INSTANTIATE_TEST_SUITE_P(
    FailedLoads, ProjectSaveRefused,
    testing::Values(
        SaveRefusedCase{"cut_short_after_its_header",
                        [](Project &project, TempDir &dir) {
                            const std::string path = Wav_WriteIn(dir, "cut.wav", 2, 16, 300000);
                            File *file = nullptr;
                            EXPECT_TRUE(project.File_Create(path, file));
                            // Cuts 1200000 sample bytes down to 4000 after the header was read, so
                            // the load meets the end of the file too soon.
                            EXPECT_EQ(truncate(path.c_str(), 44 + 4000), 0);
                            EXPECT_TRUE(project.File_CreateAndLoadWaves(file));
                            return std::pair<int32_t, std::string>(0, SAVE_REFUSED__NO_WAVES);
                        }},
        SaveRefusedCase{"17_channels",
                        [](Project &project, TempDir &dir) {
                            EXPECT_FALSE(project.File_Open(Wav_WriteIn(dir, "many.wav", 17, 16, 3)));
                            return std::pair<int32_t, std::string>(0, SAVE_REFUSED__NO_WAVES);
                        }},
        SaveRefusedCase{"allocation_refused",
                        [](Project &project, TempDir &dir) {
                            EXPECT_TRUE(project.File_Open(Raw_WriteRefused(dir)));
                            return std::pair<int32_t, std::string>(
                                0, "File::Save () :  wave 0 has not been loaded, nothing saved");
                        }},
        // Silence inserted into such a wave is not what the file held.
        SaveRefusedCase{"allocation_refused_then_samples_inserted",
                        [](Project &project, TempDir &dir) {
                            EXPECT_TRUE(project.File_Open(Raw_WriteRefused(dir)));
                            project.m_waves[0]->Samples_Insert(0, 5);
                            // The wave now has a length, so length alone cannot tell a loaded wave
                            // from an unloaded one. The save must still be refused.
                            EXPECT_EQ(project.m_waves[0]->m_samples_num, 5u);
                            return std::pair<int32_t, std::string>(
                                0, "File::Save () :  wave 0 has not been loaded, nothing saved");
                        }},
        // "Manage wave(s)" with every wave taken out.
        SaveRefusedCase{"every_wave_removed",
                        [](Project &project, TempDir &dir) {
                            EXPECT_TRUE(project.File_Open(Wav_WriteIn(dir, "ok.wav", 2, 16, 10)));
                            File &file = *project.m_files[0];
                            // Taken out from the back, so that position 0 is still valid for the
                            // second call.
                            EXPECT_TRUE(file.Wave_Remove(1));
                            EXPECT_TRUE(file.Wave_Remove(0));
                            return std::pair<int32_t, std::string>(0, SAVE_REFUSED__NO_WAVES);
                        }},
        // A wave of a failed load put into a good file spoils that file too.
        SaveRefusedCase{"unloaded_wave_added_to_a_good_file",
                        [](Project &project, TempDir &dir) {
                            project.Files_Open({Raw_WriteRefused(dir), Wav_WriteIn(dir, "ok.wav", 1, 16, 10)});
                            // The raw file is at position 0 and the good one at position 1, so
                            // here the file to save is 1.
                            EXPECT_TRUE(project.m_files[1]->Wave_Add(1, project.m_waves[0].get()));
                            return std::pair<int32_t, std::string>(
                                1, "File::Save () :  wave 0 has not been loaded, nothing saved");
                        }}),
    [](const testing::TestParamInfo<SaveRefusedCase> &info) { return std::string(info.param.name); });

// Only regular files are opened: a FIFO is refused at once instead of waiting in
// open() for a writer, and each refusal says why on a second line.
TEST_F(ProjectTest, OnlyRegularFilesAreOpened)
{
    ASSERT_EQ(mkfifo(m_dir.Join("pipe.wav").c_str(), 0644), 0);
    ASSERT_EQ(mkfifo(m_dir.Join("pipe.raw16").c_str(), 0644), 0);
    ASSERT_EQ(mkdir(m_dir.Join("folder.wav").c_str(), 0755), 0);
    // The link leads to a character device, so the check has to judge the target and not the link.
    ASSERT_EQ(symlink("/dev/null", m_dir.Join("null.raw8").c_str()), 0);
    struct Case
    {
        std::string name;
        bool listed; // the file stays in the project (raw: with an empty wave)
        std::string reason;
    };
    const Case cases[] = {
        {"pipe.wav", false, "Not a regular file"},
        {"pipe.raw16", true, "Not a regular file"},
        {"folder.wav", false, "Is a directory"},
        {"null.raw8", true, "Not a regular file"},
        {"gone.wav", false, "No such file or directory"},
    };
    // In a child with an alarm, so that an open that waits fails the test instead
    // of hanging it.
    const auto open_all = [&] {
        // If an open waits, the alarm's signal ends the child. That is not an exit with code 0, so
        // the parent reports a failure.
        alarm(20);
        int wrong = 0;
        for (const Case &c : cases)
        {
            // A new project for each case, so the file, if listed, is the only one and its wave is
            // wave 0.
            Project project;
            const std::string path = m_dir.Join(c.name);
            // A listed raw file fails later, while its waves are loaded, and its messages carry
            // that method's name. A WAVE file fails at the header, and its messages have no
            // prefix.
            const std::string prefix = c.listed ? "File::Waves_Load () :  " : "";
            const Entries expected = {{E, prefix + "can't open file :  \"" + path + "\""},
                                      {E, prefix + c.reason + " :  \"" + path + "\""}};
            MessageCapture capture;
            project.File_Open(path);
            // Compared by hand because a failed expectation in the child would not reach the
            // parent; the count of wrong cases is passed on as the exit code.
            if (capture.Entries() != expected || project.m_files_num != (c.listed ? 1u : 0u) ||
                (c.listed && !project.m_waves[0]->m_is_unloaded))
            {
                ++wrong;
                std::fprintf(stderr, "%s:\n", c.name.c_str());
                for (const auto &entry : capture.Entries())
                    std::fprintf(stderr, "  [%d] %s\n", static_cast<int>(entry.level), entry.text.c_str());
            }
        }
        std::exit(wrong);
    };
    EXPECT_EXIT(open_all(), testing::ExitedWithCode(0), "");
}

// A file is weighed whole before any of its waves is made: when all of them
// cannot be had (here: an address-space limit leaves 1 GiB, the file needs 4) one
// error, no wave, and the file listed without waves, as one with too many channels.
TEST_F(ProjectTest, FileLargerThanTheMemoryLeftIsRefusedWhole)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than any limit could leave";
#endif
    // 16 channels of 8 bits, 2^26 frames: 256 MiB a wave in memory, 4 GiB in all.
    const std::string path = m_dir.Join("wide.wav");
    // A header with an empty payload; its two size fields are filled in below, as if 2^30 bytes of
    // samples followed.
    Bytes header = Wav_Canonical(16, 8, 8000, Bytes());
    const uint32_t data_size = uint32_t(1) << 30;
    for (int i = 0; i < 4; ++i)
        header[40 + i] = static_cast<uint8_t>(data_size >> (8 * i));
    // The RIFF size counts what follows its own field: 44 header bytes less the first 8 make 36,
    // plus the samples.
    const uint32_t riff_size = data_size + 36;
    for (int i = 0; i < 4; ++i)
        header[4 + i] = static_cast<uint8_t>(riff_size >> (8 * i));
    File_WriteBytes(path, header);
    ASSERT_EQ(truncate(path.c_str(), 44 + int64_t(data_size)), 0); // sparse: costs no disk

    const auto open_limited = [&] {
        std::FILE *statm = std::fopen("/proc/self/statm", "r");
        // The first number in statm is the size of the whole address space in pages, the same
        // quantity RLIMIT_AS limits, though that one is in bytes.
        unsigned long long pages = 0;
        if (!statm || std::fscanf(statm, "%llu", &pages) != 1)
            std::exit(3);
        std::fclose(statm);
        rlimit limit;
        // The limit is set from what the child already uses, so about 1 GiB is left however large
        // the test program is. Set in the child, it does not touch the other tests.
        limit.rlim_cur = limit.rlim_max = pages * uint64_t(sysconf(_SC_PAGE_SIZE)) + (uint64_t(1) << 30);
        setrlimit(RLIMIT_AS, &limit);
        Project project;
        MessageCapture capture;
        const bool opened = project.File_Open(path);
        for (const auto &entry : capture.Entries())
            std::fprintf(stderr, "[%d] %s\n", static_cast<int>(entry.level), entry.text.c_str());
        std::exit(!opened && project.m_files_num == 1 && project.m_waves_num == 0 &&
                          project.m_files[0]->m_containing_waves_num == 0 && capture.Entries().size() == 1
                      ? 0
                      : 1);
    };
    // The pattern is anchored at both ends, so the child's error output must be exactly this one
    // line. The amount left varies from run to run and is matched only as digits.
    EXPECT_EXIT(open_limited(), testing::ExitedWithCode(0),
                "^\\[2\\] " +
                    Regex_Escape("Project::File_CreateAndLoadWaves () :  16 waves need 4294967296 bytes of memory, only ") +
                    "[0-9]+" + Regex_Escape(" can be had, in file :  \"" + path + "\"") + "\n$");
}

// The table of files has room for 1024; an insertion into a full table is
// refused like a creation, and nothing in the table moves.
TEST_F(ProjectTest, InsertIntoAFullTableIsRefused)
{
    const std::string path = Raw_Write("x.raw8", 4);
    File *file = nullptr;
    for (uint32_t i = 0; i < PROJECT_FILES_MAX; ++i)
        ASSERT_TRUE(m_project.File_Create(path, file));
    File *first = m_project.m_files[0].get();
    File *last = m_project.m_files[PROJECT_FILES_MAX - 1].get();
    MessageCapture capture;
    // Position 0 would shift each entry if the insertion went ahead, so the unchanged first and
    // last pointers show that the refusal comes before any move.
    EXPECT_FALSE(m_project.File_Insert(std::make_unique<File>(), 0));
    EXPECT_TRUE(capture.Entries().empty());
    EXPECT_EQ(m_project.m_files_num, PROJECT_FILES_MAX);
    EXPECT_EQ(m_project.m_files[0].get(), first);
    EXPECT_EQ(m_project.m_files[PROJECT_FILES_MAX - 1].get(), last);
    EXPECT_EQ(last->m_project_ix, int32_t(PROJECT_FILES_MAX - 1));
    // File_Create only lists files; no waves are made until they are loaded.
    EXPECT_EQ(m_project.m_waves[0], nullptr);
}

using ProjectDeathTest = ProjectTest;

TEST_F(ProjectDeathTest, BrokenPositionsAreFatal)
{
    m_project.Files_Open({Wav_Write("one.wav", 1, 1)});
    // The fatal text goes to standard output; the death test reads standard error.
    const auto remove = [this] {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        // With one file only position 0 exists, so 1 is the first bad value for a removal.
        m_project.File_Remove(1);
    };
    const auto insert = [this] {
        dup2(STDERR_FILENO, STDOUT_FILENO);
        // An insertion may also go right behind the last file, so 1 would be accepted here and 2
        // is the first bad value.
        m_project.File_Insert(std::make_unique<File>(), 2);
    };
    EXPECT_EXIT(remove(), testing::ExitedWithCode(1), Regex_Escape("Assertion failed: 'position_at_ix < m_files_num'"));
    EXPECT_EXIT(insert(), testing::ExitedWithCode(1), Regex_Escape("Assertion failed: 'insert_at_ix <= m_files_num'"));
}

} // namespace
