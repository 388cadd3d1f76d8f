/*
 * Checks a model against what OBJ and MTL text can carry, then produces that text. writeModel is
 * the full path: whyNotWritable first, then mtlPathFor for the library's place, then mtlText and
 * objText, each written out whole. The two text functions check nothing themselves, and objText
 * uses a triangle's material as an index into the model's list, so a caller who uses them directly
 * must first get an empty string from whyNotWritable.
 */
#include "obj_writer.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <locale>
#include <sstream>

#include "obj_reader.h"

namespace models {

namespace {

// Nine significant digits read back to the same float; the classic locale writes a point as
// the decimal mark whatever the program's locale.
void appendNumber(std::string& out, float value) {
    // Building a stream and setting its locale is costly for each number, so each thread keeps one
    // and needs no lock. Replacing its text below leaves locale and precision as set here. With 9
    // digits, 0.1f is written as 0.100000001.
    static thread_local std::ostringstream stream = [] {
        std::ostringstream s;
        s.imbue(std::locale::classic());
        s.precision(9);
        return s;
    }();
    stream.str(std::string());
    stream << value;
    out.push_back(' ');
    out += stream.str();
}

// The longest 32-bit int, -2147483648, takes 11 characters, so the buffer is large enough.
// to_chars adds no terminating zero, hence the append up to result.ptr.
void appendInt(std::string& out, int value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

template <std::size_t N>
void appendLine(std::string& out, const char* keyword, const std::array<float, N>& values) {
    out += keyword;
    for (float v : values) {
        appendNumber(out, v);
    }
    out.push_back('\n');
}

// Names are written bare, without quotes, so a space would cut one short and a # could be taken
// for a comment.
bool plainName(const std::string& name) {
    return !name.empty() && name.find_first_of(" \t\r\n\\#") == std::string::npos;
}

template <std::size_t N>
bool allFinite(const std::vector<std::array<float, N>>& list) {
    for (const auto& item : list) {
        for (float v : item) {
            if (!std::isfinite(v)) {
                return false;
            }
        }
    }
    return true;
}

bool inRange(int index, std::size_t size, bool optional) {
    return (optional && index == -1) || (index >= 0 && static_cast<std::size_t>(index) < size);
}

}  // namespace

std::string whyNotWritable(const Model& model) {
    if (!allFinite(model.positions) || !allFinite(model.normals) || !allFinite(model.texCoords)) {
        return "a coordinate is not a finite number";
    }
    for (const Material& m : model.materials) {
        if (!plainName(m.name)) {
            return "material name '" + m.name + "' is empty or has white space";
        }
        const std::array<float, 2> scalars{m.shininess, m.dissolve};
        if (!allFinite(std::vector<Vec3>{m.ambient, m.diffuse, m.specular}) ||
            !allFinite(std::vector<std::array<float, 2>>{scalars})) {
            return "material '" + m.name + "' has a value that is not a finite number";
        }
        if (!m.diffuseMap.empty() &&
            (!plainName(m.diffuseMap) || !isNameInsideFolder(m.diffuseMap))) {
            return "texture '" + m.diffuseMap + "' is not a plain name inside the model's folder";
        }
    }
    // Follows the material in force just as objText does, across groups as well as inside them.
    // Materials -1, -1, 0 can be written; 0, -1 cannot, even when the -1 opens a new group.
    int material = -1;
    for (std::size_t g = 0; g < model.groups.size(); ++g) {
        const Group& group = model.groups[g];
        if (!group.name.empty() && !plainName(group.name)) {
            return "group name '" + group.name + "' has white space";
        }
        for (const Triangle& t : group.triangles) {
            for (const Corner& c : t.corners) {
                if (!inRange(c.position, model.positions.size(), false) ||
                    !inRange(c.normal, model.normals.size(), true) ||
                    !inRange(c.texCoord, model.texCoords.size(), true)) {
                    return "a triangle's index is out of range";
                }
            }
            if (!inRange(t.material, model.materials.size(), true)) {
                return "a triangle's material is out of range";
            }
            if (t.material == -1 && material != -1) {
                return "a triangle without a material follows one with a material";
            }
            material = t.material;
        }
    }
    return "";
}

std::string objText(const Model& model, const std::string& mtlName) {
    std::string out;
    out.reserve(64 + model.positions.size() * 40 + model.triangleCount() * 40);
    // Never an empty file, which the reader takes for a broken one.
    out += "# Wavefront OBJ\n";
    // writeModel creates the library under this same condition. The two must stay alike, or the
    // OBJ would name a library that was not written.
    if (!model.materials.empty()) {
        out += "mtllib " + mtlName + "\n";
    }
    for (const Vec3& p : model.positions) {
        appendLine(out, "v", p);
    }
    for (const Vec2& t : model.texCoords) {
        appendLine(out, "vt", t);
    }
    for (const Vec3& n : model.normals) {
        appendLine(out, "vn", n);
    }
    int material = -1;
    for (const Group& group : model.groups) {
        if (group.triangles.empty()) {
            continue;
        }
        out += group.name.empty() ? "g\n" : "g " + group.name + "\n";
        for (const Triangle& t : group.triangles) {
            // A usemtl line stays in force over later g lines, so it is written only on a change:
            // materials 0, 0, 1 give one before the first triangle and one before the third. The
            // start value -1 lets leading triangles without a material pass without a line.
            if (t.material != material) {
                material = t.material;
                out += "usemtl " + model.materials[static_cast<std::size_t>(material)].name + "\n";
            }
            out += "f";
            for (const Corner& c : t.corners) {
                out.push_back(' ');
                appendInt(out, c.position + 1);
                // OBJ counts from 1, so each index goes up by one. Position 0 alone gives "1",
                // with texture coordinate 1 "1/2", with normal 2 as well "1/2/3", and with the
                // normal but no texture coordinate "1//3".
                if (c.texCoord >= 0 || c.normal >= 0) {
                    out.push_back('/');
                    if (c.texCoord >= 0) {
                        appendInt(out, c.texCoord + 1);
                    }
                    if (c.normal >= 0) {
                        out.push_back('/');
                        appendInt(out, c.normal + 1);
                    }
                }
            }
            out.push_back('\n');
        }
    }
    return out;
}

std::string mtlText(const Model& model) {
    std::string out;
    for (const Material& m : model.materials) {
        out += "newmtl " + m.name + "\n";
        appendLine(out, "Ka", m.ambient);
        appendLine(out, "Kd", m.diffuse);
        appendLine(out, "Ks", m.specular);
        appendLine(out, "Ns", std::array<float, 1>{m.shininess});
        appendLine(out, "d", std::array<float, 1>{m.dissolve});
        if (!m.diffuseMap.empty()) {
            out += "map_Kd " + m.diffuseMap + "\n";
        }
    }
    return out;
}

// A dot counts as the start of an extension only after the last separator: "out/m.obj" gives
// "out/m.mtl", while "v1.2/m" keeps its folder whole and gives "v1.2/m.mtl".
std::string mtlPathFor(const std::string& objPath) {
    const std::size_t slash = objPath.find_last_of("/\\");
    const std::size_t dot = objPath.find_last_of('.');
    const bool hasExtension =
        dot != std::string::npos && (slash == std::string::npos || dot > slash);
    return (hasExtension ? objPath.substr(0, dot) : objPath) + ".mtl";
}

bool writeModel(const Model& model, const std::string& objPath, std::string* error) {
    const auto fail = [&](const std::string& path, const std::string& reason) {
        if (error) {
            *error = path + ": " + reason;
        }
        return false;
    };
    const std::string reason = whyNotWritable(model);
    if (!reason.empty()) {
        return fail(objPath, reason);
    }
    const std::string mtlPath = mtlPathFor(objPath);
    const std::size_t slash = mtlPath.find_last_of("/\\");
    const std::string mtlName = slash == std::string::npos ? mtlPath : mtlPath.substr(slash + 1);
    // Only the last part of the path goes into the mtllib line, so the folders above it may have
    // spaces in their names.
    if (!model.materials.empty() && !plainName(mtlName)) {
        return fail(mtlPath, "a material library's name may not have white space");
    }
    const auto write = [](const std::string& path, const std::string& text) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes what is still buffered, so a failure at that point also shows in the
        // stream's state tested next.
        out.close();
        return static_cast<bool>(out);
    };
    // The library goes first: if it cannot be written, the OBJ file is left untouched.
    if (!model.materials.empty() && !write(mtlPath, mtlText(model))) {
        return fail(mtlPath, "cannot write the file");
    }
    if (!write(objPath, objText(model, mtlName))) {
        return fail(objPath, "cannot write the file");
    }
    return true;
}

}  // namespace models
