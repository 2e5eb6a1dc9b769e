// Helpers of the Maya plug-in's tests: a scratch folder as the temporary and local application-data folders (set
// before the plug-in first reads them: every test runs in its own process), the settings file, loading the
// plug-in's code into the host under a plug-in object of its own, and the messages the host shows.
#pragma once

#include "Plugins/Autodesk/Maya/Hirsuvel/PluginLoad.h"
#include "Tests/Support/ScratchFolder.h"

#include <maya/MFileIO.h>
#include <maya/MFnDependencyNode.h>
#include <maya/MFnPlugin.h>
#include <maya/MGlobal.h>
#include <maya/MHostMel.h>
#include <maya/MPxNode.h>
#include <maya/MSelectionList.h>
#include <maya/MString.h>
#include <maya/MStringArray.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Zantiv::Testing
{

class PluginTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SaveVariable("TEMP");
        SaveVariable("XDG_DATA_HOME");
        ::setenv("TEMP", scratch_.Path().c_str(), 1);
        ::setenv("XDG_DATA_HOME", scratch_.Path().c_str(), 1);
        ASSERT_TRUE(MFileIO::newFile(true));
        MHostSetMessageCallback([this](int level, const MString& text) { messages.emplace_back(level, text.asChar()); },
                                false);
    }
    void TearDown() override
    {
        MHostSetMessageCallback(nullptr);
        RestoreVariables();
        if (HasFailure())
        {
            for (const auto& m : messages)
            {
                std::cerr << "  host message (" << m.first << "): " << m.second << "\n";
            }
        }
    }

    /// Writes the settings file HirsuvelMaya.ini with the lines given.
    void WriteSettings(const std::vector<std::string>& lines) const
    {
        std::ofstream out(scratch_.File("HirsuvelMaya.ini"));
        for (const auto& line : lines)
        {
            out << line << "\n";
        }
    }

    /// Runs the plug-in's load on a plug-in object named "Hirsuvel".
    MStatus Load()
    {
        plugin_ = MHostCreatePlugin("Hirsuvel");
        return Plugins::Autodesk::Maya::Hirsuvel::InitializePlugin(plugin_);
    }
    MStatus Unload() { return Plugins::Autodesk::Maya::Hirsuvel::UninitializePlugin(plugin_); }

    /// Whether the host showed a message of the level (-1 print, 0 info, 1 warning, 2 error) containing the text.
    bool Shown(int level, const std::string& part) const
    {
        for (const auto& m : messages)
        {
            if (m.first == level && m.second.find(part) != std::string::npos)
            {
                return true;
            }
        }
        return false;
    }

    std::string ReadLogFile() const
    {
        std::ifstream in(scratch_.File("HirsuvelMaya.log"));
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    ScratchFolder scratch_{"hirsuvel-maya"};
    MObject plugin_;
    std::vector<std::pair<int, std::string>> messages;

private:
    // The next test's scratch folder is made under the temporary folder this test set: put it back.
    void SaveVariable(const char* name)
    {
        const char* value = std::getenv(name);
        saved_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    void RestoreVariables()
    {
        for (const auto& [name, value] : saved_)
        {
            if (value)
            {
                ::setenv(name.c_str(), value->c_str(), 1);
            }
            else
            {
                ::unsetenv(name.c_str());
            }
        }
        saved_.clear();
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

inline MStatus Mel(const std::string& text)
{
    return MGlobal::executeCommand(MString(text.c_str()), false, true);
}

/// The command's result as text: a string, or the strings of an array joined with single spaces.
inline std::string MelText(const std::string& command)
{
    MStringArray values;
    EXPECT_TRUE(MGlobal::executeCommand(MString(command.c_str()), values)) << command;
    std::string text;
    for (unsigned i = 0; i < values.length(); ++i)
    {
        text += (i > 0 ? " " : "") + std::string(values[i].asChar());
    }
    return text;
}

/// Registers the test node class T (its static Create and Initialize) as typeName in the test plug-in named
/// pluginName, unless a type of that name is registered already. Fails as MFnPlugin::registerNode.
template <class T>
MStatus RegisterTestNode(const char* pluginName, const char* typeName, const MTypeId& id,
                         MPxNode::Type type = MPxNode::kDependNode)
{
    if (MFnPlugin::isNodeRegistered(typeName))
    {
        return MS::kSuccess;
    }
    MObject pluginObject = MHostCreatePlugin(pluginName);
    MFnPlugin plugin(pluginObject);
    return plugin.registerNode(typeName, id, &T::Create, &T::Initialize, type);
}

/// Creates a node of the type named name and answers its user node as T; null when either step fails.
template <class T>
T* CreateTestNode(const std::string& typeName, const std::string& name)
{
    if (!Mel("createNode " + typeName + " -n " + name))
    {
        return nullptr;
    }
    MSelectionList list;
    MObject node;
    if (!list.add(MString(name.c_str())) || !list.getDependNode(0, node))
    {
        return nullptr;
    }
    return dynamic_cast<T*>(MFnDependencyNode(node).userNode());
}

} // namespace Zantiv::Testing
