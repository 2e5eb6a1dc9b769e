// The text forms of zantiv_zuvo's values.
#include "Plugins/Hirsuvel/Python/ZuvoTextForms.h"

#include <locale>
#include <sstream>

namespace Zantiv::Zuvo
{

namespace
{
/// A stream with the default number formatting whatever the process's locale.
struct TextStream : std::ostringstream
{
    TextStream() { imbue(std::locale::classic()); }
};

void WriteComponents(std::ostream& out, const Vector<float, 3>& v)
{
    out << v[0] << ", " << v[1] << ", " << v[2];
}

void WriteBracketed(std::ostream& out, const Vector<float, 3>& v)
{
    out << "[";
    WriteComponents(out, v);
    out << "]";
}

void WriteQuaternionComponents(std::ostream& out, const QuaternionT<float>& q)
{
    out << q[3] << ", " << q[0] << ", " << q[1] << ", " << q[2];
}
} // namespace

std::string VectorToString(const Vector<float, 3>& v)
{
    TextStream text;
    WriteBracketed(text, v);
    return text.str();
}

std::string QuaternionToString(const QuaternionT<float>& q)
{
    TextStream text;
    text << "[";
    WriteQuaternionComponents(text, q);
    text << "]";
    return text.str();
}

std::string IdArrayToString(const IdArray& ids)
{
    TextStream text;
    text << "[" << ids[0] << ", " << ids[1] << ", " << ids[2] << ", " << ids[3] << "]";
    return text.str();
}

std::string MeshToString(const std::vector<Vector<float, 3>>& vertices, const std::vector<int>& indices)
{
    TextStream text;
    text << "[vertices: [";
    for (std::size_t i = 0; i < vertices.size(); ++i)
    {
        text << (i > 0 ? ", " : "");
        WriteBracketed(text, vertices[i]);
    }
    text << "], faces: [";
    for (std::size_t i = 0; i < indices.size(); ++i)
    {
        text << (i > 0 ? ", " : "") << indices[i];
    }
    text << "]]";
    return text.str();
}

std::string ParticleDescriptionToString(const Zuvo_ParticleDescription& d, const std::string& meshText)
{
    TextStream text;
    text << "[" << d.id << ", x:";
    WriteBracketed(text, d.x);
    text << ", v:";
    WriteBracketed(text, d.v);
    text << ", mass:" << d.mass << ", type:" << static_cast<int>(d.type) << ", radius:";
    WriteComponents(text, d.radius);
    text << ", collisionGroup:" << d.collisionGroup << ", frictionCoefficient:" << d.frictionCoefficient
         << ", restitutionCoefficient:" << d.restitutionCoefficient << ", polygonMesh:" << meshText << ", rotation:[";
    WriteQuaternionComponents(text, d.rotation);
    text << "], angularVelocity:";
    WriteBracketed(text, d.angularVelocity);
    text << "]";
    return text.str();
}

std::string ConstraintDescriptionToString(const Zuvo_ConstraintDescription& d)
{
    TextStream text;
    text << "[" << d.id << ", type:" << static_cast<int>(d.type) << ", particleIds:" << IdArrayToString(d.particleIds)
         << ", stiffness:";
    WriteComponents(text, d.stiffness);
    text << ", radius:" << d.radius << ", collisionGroup:" << d.collisionGroup
         << ", frictionCoefficient:" << d.frictionCoefficient << ", restitutionCoefficient:" << d.restitutionCoefficient
         << "]";
    return text.str();
}

std::string SolverParamsToString(const Zuvo_SolverParams& p)
{
    TextStream text;
    text << "[ positionIterCount:" << p.positionIterCount << ", velocityIterCount:" << p.velocityIterCount
         << ", contactIterCount:" << p.contactIterCount << ", maxSpeed:" << p.maxSpeed << ", minSpeed:" << p.minSpeed
         << ", collisionTolerance:" << p.collisionTolerance
         << ", contactStiffnessParticleRigidBody:" << p.contactStiffnessParticleRigidBody
         << ", contactStiffnessRigidBody:" << p.contactStiffnessRigidBody << ", hasOpenCL:" << (p.hasOpenCL ? 1 : 0)
         << ", pbdParticleFrictionCoefficient:" << p.pbdParticleFrictionCoefficient
         << ", pbdParticleRestitutionCoefficient:" << p.pbdParticleRestitutionCoefficient << " ]";
    return text.str();
}

} // namespace Zantiv::Zuvo
