// Writes the golden file of every shape and node type of the plug-in, as this build describes them, into the folder
// given (by default the source tree's Tests/Data/Plugins/Autodesk/Maya/NodeAttributes), and removes the files of
// types the plug-in no longer registers. Run it only when a change is meant to alter a node's attributes, and read
// the difference before committing it. Exits 1 when the plug-in does not load or a file cannot be written.
#include "Plugins/Autodesk/Maya/Hirsuvel/PluginLoad.h"
#include "Tests/Plugins/Autodesk/Maya/NodeAttributeDescription.h"
#include "Tests/Support/ScratchFolder.h"

#include <maya/MFileIO.h>
#include <maya/MFnPlugin.h>
#include <maya/MHostMel.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace WriteNodeAttributeGoldens
{
using Zantiv::Testing::NodeAttributeDescription::DescribeNodeType;
using Zantiv::Testing::NodeAttributeDescription::PluginNodeTypeNames;

int Run(const std::filesystem::path& folder)
{
    // The settings and log of a fresh user, as the tests have them.
    const Zantiv::Testing::ScratchFolder scratch("node-attribute-goldens");
    ::setenv("TEMP", scratch.Path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", scratch.Path().c_str(), 1);
    MFileIO::newFile(true);
    const MObject plugin = MHostCreatePlugin("Hirsuvel");
    if (!Zantiv::Plugins::Autodesk::Maya::Hirsuvel::InitializePlugin(plugin))
    {
        std::cerr << "the plug-in did not load\n";
        return 1;
    }
    std::filesystem::create_directories(folder);
    const std::vector<std::string> names = PluginNodeTypeNames();
    for (const std::string& name : names)
    {
        std::ofstream out(folder / (name + ".txt"), std::ios::binary);
        out << DescribeNodeType(name);
        if (!out.flush())
        {
            std::cerr << "cannot write " << (folder / (name + ".txt")) << "\n";
            return 1;
        }
    }
    const std::set<std::string> registered(names.begin(), names.end());
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        if (entry.path().extension() == ".txt" && registered.count(entry.path().stem().string()) == 0)
        {
            std::filesystem::remove(entry.path());
            std::cout << "removed " << entry.path().filename().string() << "\n";
        }
    }
    std::cout << "wrote " << names.size() << " node attribute files to " << folder.string() << "\n";
    return 0;
}

} // namespace WriteNodeAttributeGoldens

int main(int argc, char** argv)
{
    const std::filesystem::path folder = argc > 1 ? argv[1] : HV_NODE_ATTRIBUTE_GOLDENS_DIR;
    return WriteNodeAttributeGoldens::Run(folder);
}
