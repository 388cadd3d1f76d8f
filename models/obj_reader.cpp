/*
 * Turns OBJ text and the MTL libraries it names into a Model, or into a reason why not. readModel
 * loads a file and readModelText takes text already in memory; both hand it to readText, which
 * runs a chain of checks around tinyobj. The text is scanned for words where numbers belong,
 * tinyobj parses it while FolderMaterialReader feeds it libraries, its warnings are sifted, and
 * toModel copies the result while checking values and indices. One reason string drives the chain:
 * a stage runs only while it is empty, so the first failure found is the one reported.
 */
#include "obj_reader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include <tiny_obj_loader.h>

#include "printable_text.h"

namespace models {

namespace {

// More material libraries than any real model names; a file that names thousands is hostile.
constexpr int kMaxMaterialLibraries = 16;

// An empty folder must give the bare name: adding a slash would turn "a.mtl" into "/a.mtl", at the
// root of the file system. A folder that already ends in a separator, as folderOf returns it, gets
// no second one.
std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty()) {
        return name;
    }
    const char last = folder.back();
    return last == '/' || last == '\\' ? folder + name : folder + "/" + name;
}

// Keeps the separator, so that "/a.obj" gives "/" and not an empty string, which joinPath takes as
// the current folder. "models/a.obj" gives "models/", and a bare "a.obj" gives an empty string.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// tinyobj reads a number it cannot parse ("nan", "inf", a word) as 0, so such a model would come
// back changed rather than refused. Each value on a line that starts with one of keywords must
// start like a number; tinyobj parses the rest, and any infinity it makes is caught after it.
// Returns the first offending line as "line N: 'token' is not a number", or "".
std::string firstNonNumber(const std::string& text, std::initializer_list<const char*> keywords) {
    const auto space = [](char c) { return c == ' ' || c == '\t'; };
    const auto startsNumber = [](char c) { return (c >= '0' && c <= '9') || c == '.'; };
    std::size_t lineNumber = 0;
    for (std::size_t pos = 0; pos < text.size(); ++lineNumber) {
        // Lines end as tinyobj ends them: at "\n", "\r\n" or a lone "\r".
        const char* begin = text.data() + pos;
        const char* lineFeed =
            static_cast<const char*>(std::memchr(begin, '\n', text.size() - pos));
        const std::size_t toLineFeed = lineFeed ? std::size_t(lineFeed - begin) : text.size() - pos;
        const char* carriageReturn = static_cast<const char*>(std::memchr(begin, '\r', toLineFeed));
        const std::size_t end =
            pos + (carriageReturn ? std::size_t(carriageReturn - begin) : toLineFeed);
        std::size_t i = pos;
        // Moves on before the continue below; otherwise a line without a keyword would be scanned
        // forever.
        pos = end + 1;
        while (i < end && space(text[i])) {
            ++i;
        }
        std::size_t wordEnd = i;
        while (wordEnd < end && !space(text[wordEnd])) {
            ++wordEnd;
        }
        // The whole first word is compared, so "vn" does not match "v", nor "map_Kd" match "Kd".
        const bool numbersFollow =
            std::any_of(keywords.begin(), keywords.end(),
                        [&](const char* k) { return text.compare(i, wordEnd - i, k) == 0; });
        if (wordEnd == i || !numbersFollow) {
            continue;
        }
        for (i = wordEnd; i < end;) {
            while (i < end && space(text[i])) {
                ++i;
            }
            const std::size_t start = i;
            while (i < end && !space(text[i])) {
                ++i;
            }
            if (start == i) {
                break;
            }
            // One sign may come before the digit or point: "-.5" passes, "-inf" fails at its i. A
            // sign alone makes first equal to i, and that is tested first so that the character
            // past the token is not judged.
            const std::size_t first = text[start] == '-' || text[start] == '+' ? start + 1 : start;
            if (first == i || !startsNumber(text[first])) {
                return "line " + std::to_string(lineNumber + 1) + ": '" +
                       text.substr(start, std::min<std::size_t>(i - start, 32)) +
                       "' is not a number";
            }
        }
    }
    return "";
}

// Opens the material libraries an OBJ names, only inside its folder, and keeps the first failure.
class FolderMaterialReader : public tinyobj::MaterialReader {
public:
    explicit FolderMaterialReader(std::string folder) : folder_(std::move(folder)) {}

    bool operator()(const std::string& name, std::vector<tinyobj::material_t>* materials,
                    std::map<std::string, int>* names, std::string* warning,
                    std::string* err) override {
        // Once a library has failed, later ones are refused unread, so failure_ keeps the first
        // reason. readText looks at it after LoadObj, whatever LoadObj returned.
        if (!failure_.empty()) {
            return false;
        }
        if (++opened_ > kMaxMaterialLibraries) {
            failure_ = "more than " + std::to_string(kMaxMaterialLibraries) + " material libraries";
            return false;
        }
        if (!isNameInsideFolder(name)) {
            failure_ = "material library '" + name + "' is outside the model's folder";
            return false;
        }
        std::ifstream file(joinPath(folder_, name), std::ios::binary);
        std::ostringstream text;
        if (file) {
            text << file.rdbuf();
        }
        if (!file || file.bad()) {
            failure_ = "cannot open material library '" + name + "'";
            return false;
        }
        // Lists only keywords whose values are numbers; newmtl and map_Kd lines carry names, which
        // this check would refuse. It has to run before LoadMtl, which then parses the same text
        // from a fresh stream.
        const std::string nonNumber =
            firstNonNumber(text.str(), {"Ka", "Kd", "Ks", "Ke", "Ns", "Ni", "d", "Tr"});
        if (!nonNumber.empty()) {
            failure_ = "material library '" + name + "', " + nonNumber;
            return false;
        }
        std::istringstream in(text.str());
        tinyobj::LoadMtl(names, materials, &in, warning, err);
        return true;
    }

    const std::string& failure() const { return failure_; }

private:
    std::string folder_;
    std::string failure_;
    int opened_ = 0;
};

bool finite(const std::vector<tinyobj::real_t>& values) {
    for (float v : values) {
        if (!std::isfinite(v)) {
            return false;
        }
    }
    return true;
}

// The first line of tinyobj's warnings that makes the model unusable (a face dropped, an index
// out of range, a material missing), or "" when every line is harmless.
std::string firstFatalWarning(const std::string& warnings) {
    std::istringstream lines(warnings);
    std::string line;
    while (std::getline(lines, line)) {
        // Harmless lines are recognised by how they begin, and whatever is not listed counts as
        // fatal. A warning with new wording therefore refuses the model until its beginning is
        // added here.
        if (line.empty() || line == "." || line.rfind("Empty group name", 0) == 0 ||
            line.rfind("Both `d` and `Tr`", 0) == 0) {
            continue;
        }
        return line;
    }
    return "";
}

// Cuts a flat list into groups of N: with N = 3, out[1][2] is flat[5]. The division drops a
// remainder without a word (7 values would give 2 groups), so toModel checks the sizes before it
// calls this.
template <std::size_t N>
std::vector<std::array<float, N>> tuples(const std::vector<tinyobj::real_t>& flat) {
    std::vector<std::array<float, N>> out(flat.size() / N);
    for (std::size_t i = 0; i < out.size(); ++i) {
        for (std::size_t k = 0; k < N; ++k) {
            out[i][k] = flat[i * N + k];
        }
    }
    return out;
}

// -1 is tinyobj's mark for something a face leaves out. It passes only where optional is true: for
// a normal, a texture coordinate or a material, but not for a position.
bool inRange(int index, std::size_t size, bool optional) {
    return (optional && index == -1) || (index >= 0 && static_cast<std::size_t>(index) < size);
}

// tinyobj's result as a Model, or the reason it is not one.
std::optional<Model> toModel(const tinyobj::attrib_t& attrib,
                             const std::vector<tinyobj::shape_t>& shapes,
                             const std::vector<tinyobj::material_t>& materials,
                             std::string* reason) {
    if (attrib.vertices.size() % 3 != 0 || attrib.normals.size() % 3 != 0 ||
        attrib.texcoords.size() % 2 != 0 || !finite(attrib.vertices) || !finite(attrib.normals) ||
        !finite(attrib.texcoords)) {
        *reason = "a coordinate is not a finite number";
        return std::nullopt;
    }
    Model model;
    model.positions = tuples<3>(attrib.vertices);
    model.normals = tuples<3>(attrib.normals);
    model.texCoords = tuples<2>(attrib.texcoords);

    for (const tinyobj::material_t& m : materials) {
        Material material;
        material.name = m.name;
        for (int k = 0; k < 3; ++k) {
            material.ambient[k] = m.ambient[k];
            material.diffuse[k] = m.diffuse[k];
            material.specular[k] = m.specular[k];
        }
        material.shininess = m.shininess;
        material.dissolve = m.dissolve;
        material.diffuseMap = m.diffuse_texname;
        const float values[] = {material.ambient[0],  material.ambient[1],  material.ambient[2],
                                material.diffuse[0],  material.diffuse[1],  material.diffuse[2],
                                material.specular[0], material.specular[1], material.specular[2],
                                material.shininess,   material.dissolve};
        for (float v : values) {
            if (!std::isfinite(v)) {
                *reason = "material '" + m.name + "' has a value that is not a finite number";
                return std::nullopt;
            }
        }
        if (!material.diffuseMap.empty() && !isNameInsideFolder(material.diffuseMap)) {
            *reason = "texture '" + material.diffuseMap + "' is outside the model's folder";
            return std::nullopt;
        }
        model.materials.push_back(std::move(material));
    }

    for (const tinyobj::shape_t& shape : shapes) {
        const tinyobj::mesh_t& mesh = shape.mesh;
        const std::size_t faces = mesh.num_face_vertices.size();
        // The loop below reads indices[f * 3 + k] and material_ids[f] without further checks, so
        // both lists must match the face count: 4 faces need 12 indices and 4 material ids.
        // LoadObj is asked to triangulate, which is what makes three indices for each face the
        // rule.
        if (mesh.indices.size() != faces * 3 || mesh.material_ids.size() != faces) {
            *reason = "group '" + shape.name + "' has a face that is not a triangle";
            return std::nullopt;
        }
        // tinyobj starts a new shape at every change of material; a group is all of them.
        if (model.groups.empty() || model.groups.back().name != shape.name) {
            // Only neighbouring shapes are joined. Shapes named a, a, b, a give three groups, a, b
            // and a, which keeps the triangles in file order.
            model.groups.push_back(Group{shape.name, {}});
        }
        std::vector<Triangle>& triangles = model.groups.back().triangles;
        triangles.reserve(triangles.size() + faces);
        for (std::size_t f = 0; f < faces; ++f) {
            Triangle t;
            for (std::size_t k = 0; k < 3; ++k) {
                const tinyobj::index_t& i = mesh.indices[f * 3 + k];
                t.corners[k] = Corner{i.vertex_index, i.normal_index, i.texcoord_index};
                if (!inRange(i.vertex_index, model.positions.size(), false) ||
                    !inRange(i.normal_index, model.normals.size(), true) ||
                    !inRange(i.texcoord_index, model.texCoords.size(), true)) {
                    *reason = "a face's index is out of range";
                    return std::nullopt;
                }
            }
            t.material = mesh.material_ids[f];
            if (!inRange(t.material, model.materials.size(), true)) {
                *reason = "a face's material is out of range";
                return std::nullopt;
            }
            triangles.push_back(t);
        }
    }
    return model;
}

// Text read in place, without the copy an istringstream makes of a file that may be large.
class TextBuffer : public std::streambuf {
public:
    // The whole text is the get area, and the base class's underflow reports end of file once it
    // is used up. The buffer holds only pointers, so the string must outlive it and stay unchanged
    // while it is read.
    explicit TextBuffer(const std::string& text) {
        char* begin = const_cast<char*>(text.data());  // only ever read
        setg(begin, begin, begin + text.size());
    }
};

std::optional<Model> readText(const std::string& text, const std::string& folder,
                              const std::string& label, std::string* error) {
    tinyobj::attrib_t attrib;
    std::vector<tinyobj::shape_t> shapes;
    std::vector<tinyobj::material_t> materials;
    std::string warnings;
    std::string errors;
    // Only coordinate lines are scanned here. A face line holds tokens such as 1/2/3, and its
    // indices are checked in toModel.
    std::string reason = text.empty() ? "it is empty" : firstNonNumber(text, {"v", "vn", "vt"});
    std::optional<Model> model;
    if (reason.empty()) {
        TextBuffer buffer(text);
        std::istream in(&buffer);
        FolderMaterialReader materialReader(folder);
        const bool loaded = tinyobj::LoadObj(&attrib, &shapes, &materials, &warnings, &errors, &in,
                                             &materialReader, /*triangulate=*/true,
                                             /*default_vcols_fallback=*/false);
        // The library reader's own reason goes first because it names the library at fault.
        // tinyobj's errors come next, cut to their first line, and its warnings are weighed only
        // after a load without errors.
        reason = materialReader.failure();
        if (reason.empty() && (!loaded || !errors.empty())) {
            reason = errors.empty() ? "not an OBJ model" : errors.substr(0, errors.find('\n'));
        }
        if (reason.empty()) {
            reason = firstFatalWarning(warnings);
        }
        if (reason.empty()) {
            model = toModel(attrib, shapes, materials, &reason);
        }
    }
    if (!model && error) {
        *error = label + ": " + printableText(reason);
    }
    return model;
}

}  // namespace

// Works on the text of the name alone and takes both slashes as separators. A colon in second
// place is refused because "C:x" names a drive. Only a whole part equal to ".." is refused: "a..b"
// passes, while "tex/../x" is cut into "tex" and then "..", and fails there.
bool isNameInsideFolder(const std::string& name) {
    if (name.empty() || name[0] == '/' || name[0] == '\\' || (name.size() > 1 && name[1] == ':')) {
        return false;
    }
    std::size_t start = 0;
    // The test is <= because a name ending in a separator leaves start equal to the size, with one
    // last empty part to compare. After the last part start is size + 1, which ends the loop
    // before compare could throw.
    while (start <= name.size()) {
        std::size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) {
            end = name.size();
        }
        if (name.compare(start, end - start, "..") == 0 && end - start == 2) {
            return false;
        }
        start = end + 1;
    }
    return true;
}

std::optional<Model> readModel(const std::string& objPath, std::string* error) {
    std::ifstream in(objPath, std::ios::binary);
    std::string text;
    if (in) {
        // Read in bounded pieces, the file's size never taken on trust: a folder or a device
        // reads as what it gives.
        char piece[1 << 16];
        // The last read usually fills only part of the piece and fails, yet gcount still tells how
        // much arrived. A file of 70000 bytes gives 65536, then 4464 from a failed read, then 0,
        // which ends the loop.
        while (in.read(piece, sizeof piece) || in.gcount() > 0) {
            text.append(piece, static_cast<std::size_t>(in.gcount()));
        }
    }
    // Reaching end of file is the only proof that everything was read: a file that did not open,
    // or a read that broke off, leaves eof unset. An empty file does reach it and is refused by
    // readText.
    if (!in.eof()) {
        if (error) {
            *error = objPath + ": cannot open or read the file";
        }
        return std::nullopt;
    }
    return readText(text, folderOf(objPath), objPath, error);
}

std::optional<Model> readModelText(const std::string& objText, const std::string& folder,
                                   std::string* error) {
    return readText(objText, folder, "OBJ text", error);
}

}  // namespace models
