// Runs one whole job of the program without its window, so that it can be timed
// against other tools: load a sound file, select every wave, apply one operation
// the way the Process and Analyze menus do, and save the result under a new name.
//
//   kelvoran_job INPUT [-o OUTPUT] [none | half | double | resample OUT IN | amplify | levels]
//
// Without -o nothing is saved. Messages go to standard error; the level report
// to standard output. Exit status 0 on success, 1 on any failure, 2 on bad usage.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/process.h"
#include "data/wave.h"
#include "sound/level_report.h"
#include "sound/project.h"

namespace {

struct ResampleCycle
{
    uint32_t out = 0;
    uint32_t in = 0;
};

void Wave_SamplerateHalf(void *, Wave &wave)
{
    wave.Process_Samples_Half();
}

void Wave_SamplerateDouble(void *, Wave &wave)
{
    wave.Process_Samples_Double();
}

// "Change samplerate" on: the result plays at the same speed.
void Wave_Resample(void *user_data, Wave &wave)
{
    const ResampleCycle &cycle = *static_cast<const ResampleCycle *>(user_data);
    wave.Process_Resample(cycle.out, cycle.in, true);
}

void Wave_AmplifyDouble(void *, Wave &wave)
{
    wave.Process_Amplify(2, 1);
}

int Usage()
{
    std::fprintf(stderr, "usage: kelvoran_job INPUT [-o OUTPUT] [none | half | double | resample OUT IN | "
                         "amplify | levels]\n");
    return 2;
}

bool Cycle_Parse(const char *text, uint32_t &value)
{
    char *end = nullptr;
    const unsigned long parsed = std::strtoul(text, &end, 10);
    if (end == text || *end != '\0' || parsed == 0 || parsed > UINT32_MAX)
        return false;
    value = static_cast<uint32_t>(parsed);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    Process_Signals_Setup();
    std::string input;
    std::string output;
    std::vector<std::string> operation;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        if (arg == "-o")
        {
            if (++i >= argc)
                return Usage();
            output = argv[i];
        }
        else if (input.empty())
            input = arg;
        else
            operation.push_back(arg);
    }
    if (input.empty())
        return Usage();
    if (operation.empty())
        operation.push_back("none");

    const std::string &name = operation[0];
    ResampleCycle cycle;
    const size_t args_expected = name == "resample" ? 3 : 1;
    if (operation.size() != args_expected)
        return Usage();
    if (name == "resample" && (!Cycle_Parse(operation[1].c_str(), cycle.out) ||
                               !Cycle_Parse(operation[2].c_str(), cycle.in)))
        return Usage();
    if (name != "none" && name != "half" && name != "double" && name != "resample" && name != "amplify" &&
        name != "levels")
        return Usage();

    Project project;
    if (!project.File_Open(input) || project.m_files_num != 1)
    {
        std::fprintf(stderr, "kelvoran_job: cannot load \"%s\"\n", input.c_str());
        return 1;
    }
    for (uint32_t i = 0; i < project.m_waves_num; ++i)
        project.m_is_wave_selected[i] = true;

    if (name == "half")
        project.Waves_ForEachSelected(Wave_SamplerateHalf, nullptr);
    else if (name == "double")
        project.Waves_ForEachSelected(Wave_SamplerateDouble, nullptr);
    else if (name == "resample")
        project.Waves_ForEachSelected(Wave_Resample, &cycle);
    else if (name == "amplify")
        project.Waves_ForEachSelected(Wave_AmplifyDouble, nullptr);
    else if (name == "levels")
        std::fputs(LevelReport_Text(project).c_str(), stdout);

    if (output.empty())
        return 0;
    File &file = *project.m_files[0];
    file.m_file_name = output;
    file.m_save_name_chosen = true;
    if (!project.FileSave(0))
    {
        std::fprintf(stderr, "kelvoran_job: cannot save \"%s\"\n", output.c_str());
        return 1;
    }
    return 0;
}
