// State captures in zantiv_zuvo over the built solver library: the three capture forms, files written and read
// back, missing files, and objects created and restored from captures.
#include "Tests/Plugins/Python/ZuvoScriptSupport.h"
#include "Tests/Support/ScratchFolder.h"

namespace ZuvoCaptureTests
{
using Zantiv::Testing::ZuvoLibraryTest;
using Zantiv::Testing::ZuvoRaises;

class ZuvoOnLibraryCaptures : public ZuvoLibraryTest
{
protected:
    /// A solver s with ten particles in ps and four constraints in cs (the last one joins particles 8 and 9).
    static std::string Scene()
    {
        return "s = z.Solver()\nids = []\n"
               "ps = s.CreateParticles([z.ParticleDescription(x=(i, 0, 0), v=(0, i, 0)) for i in range(10)], "
               "z.ParticleInformation.All, ids)\n"
               "cs = s.CreateConstraints([z.ConstraintDescription(particleIds=[ids[i], ids[i + 1]]) for i in (0, 2, 4, "
               "8)], "
               "z.ConstraintInformation.All)\n";
    }
    Zantiv::Testing::ScratchFolder folder{"zuvo-captures"};
    std::string File(const char* name) const { return (folder.Path() / name).string(); }
};

TEST_F(ZuvoOnLibraryCaptures, CapturesHoldWhatTheirFormTakes)
{
    ExpectCases({
        Scene() +
            "c = s.CreateCapture(copyMeshData=False)\nassert (c.GetParticleCount(), c.GetConstraintCount()) == (10, 4)",
        Scene() + "few = s.SelectParticles(ps, lambda p: p.x[0] < 4.5, z.ParticleInformation.Position)\n"
                  "c = s.CreateCapture(particleSet=few, copyMeshData=False)\n"
                  "assert (c.GetParticleCount(), c.GetConstraintCount()) == (5, 0) and not c.IsEmpty()",
        Scene() + "few = s.SelectParticles(ps, lambda p: p.x[0] < 7.5, z.ParticleInformation.Position)\n"
                  "assert s.CreateCapture(few, cs, True, False).GetConstraintCount() == 3\n"
                  "assert s.CreateCapture(few, cs, False, False).GetConstraintCount() == 4",
        Scene() + ZuvoRaises("s.CreateCapture(None, False)", "TypeError") +
            ZuvoRaises("s.CreateCapture(ps)", "TypeError"),
    });
}

TEST_F(ZuvoOnLibraryCaptures, AFileWrittenReadsBackWithTheSameCountsAndAMissingOneIsEmpty)
{
    const std::string path = File("scene.h5");
    ExpectCases({
        Scene() + "c = s.CreateCapture(False)\nassert c.WriteToFile('" + path + "')\nr = z.StateCapture('" + path +
            "')\nassert (r.GetParticleCount(), r.GetConstraintCount()) == (10, 4)\n"
            "b = z.StateCapture(b'" +
            path + "')\nassert b.GetParticleCount() == 10",
        "c = z.StateCapture('" + File("missing.h5") +
            "')\nassert c.IsEmpty() and c.GetParticleCount() == 0\n"
            "assert c.WriteToFile('" +
            File("empty.h5") + "') is False",
        "open('" + File("garbage.h5") +
            "', 'w').write('not a capture')\n"
            "assert z.StateCapture('" +
            File("garbage.h5") + "').IsEmpty()",
        ZuvoRaises("z.StateCapture(3)", "TypeError"),
    });
}

TEST_F(ZuvoOnLibraryCaptures, ObjectsAreCreatedAndRestoredFromCaptures)
{
    ExpectCases({
        Scene() + "c = s.CreateCapture(False)\nt = z.Solver()\nnew, newc = t.CreateObjectsFromCapture(c)\n"
                  "assert (len(new), len(newc)) == (10, 4)\nc.CreateObjects(t)\nc.CreateObjects(t)\n"
                  "assert len(t.GetAllParticles()) == 30 and len(t.GetAllConstraints()) == 12",
        "s = z.Solver()\nempty = s.CreateCapture(False)\np, c = s.CreateObjectsFromCapture(empty)\n"
        "assert (len(p), len(c)) == (0, 0)\nassert empty.IsEmpty()",
        Scene() + "c = s.CreateCapture(False)\ns.UpdateParticles_Displacement(ps, (1, 1, 1))\n"
                  "s.UpdateParticles(ps, lambda p: setattr(p, 'v', (7, 7, 7)), z.ParticleInformation.Velocity)\n"
                  "assert s.UpdateObjectsFromCapture(c, z.ParticleInformation.Position)\n"
                  "d = s.GetParticleInformation(ps, z.ParticleInformation.All)[3]\nassert d.x == [3, 0, 0] and d.v == "
                  "[7, 7, 7]",
        Scene() + "c = s.CreateCapture(False)\ns.RemoveConstraints(cs)\n"
                  "gone = s.SelectParticles(ps, lambda p: p.x[0] < 0.5, z.ParticleInformation.Position)\n"
                  "s.RemoveParticles(gone)\ns.UpdateParticles_Displacement(ps, (1, 0, 0))\n"
                  "assert not s.UpdateObjectsFromCapture(c, exitOnError=False)\n"
                  "assert [d.x[0] for d in s.GetParticleInformation(ps, z.ParticleInformation.Position)] == "
                  "list(range(1, 10))",
    });
}

} // namespace ZuvoCaptureTests
