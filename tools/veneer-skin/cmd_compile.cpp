// veneer-skin compile and decompile: a skin's source form to its file and back.
#include <cstdio>

#include "commands.h"
#include "designio.h"
#include "skinsource.h"
#include "veneer/platform/base/file.h"
#include "veneer/resfile/vmkdesign.h"
#include "veneer/resfile/vmkformat.h"
#include "writefailure.h"

namespace veneerskin {

namespace {

// Header, info and global group through the library's writers, then the design group; the
// file replaces any old one only once all of it was written.
bool WriteSkinFile(Skin& skin, const std::string& path, std::string& why) {
    try {
        veneer::CAtomicFile file;
        CFileException error;
        if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite, &error)) {
            why = WriteFailure(error);
            return false;
        }
        CVMKFormat format(file);
        if (!format.InitSaveVMKFFile() || !format.SaveInfoVMKFFile(skin.info)) {
            why = WriteFailure(errno);
            return false;
        }
        if (skin.globals.GetCount() && !format.SaveGlobalBMPVMKFFile(skin.globals)) {
            why = WriteFailure(errno);
            return false;
        }
        CFileException failed;
        if (!veneer::WriteVmkDesignGroup(file, skin.designs, &failed)) {
            why = WriteFailure(failed);
            return false;
        }
        if (!format.EndSaveVMKFFile(static_cast<DWORD>(file.GetPosition() - 8))) {
            why = WriteFailure(errno);
            return false;
        }
        file.Commit();
    } catch (const CFileException& e) {
        why = WriteFailure(e);
        return false;
    }
    return true;
}

} // namespace

int Compile(const std::string& source, const std::string& output) {
    Skin skin;
    std::vector<SourceError> errors;
    if (!ReadSource(source, skin, errors)) {
        for (const SourceError& e : errors)
            std::fprintf(stderr, "veneer-skin: %s\n", FormatError(e).c_str());
        std::fprintf(stderr, "veneer-skin: %zu error%s; %s was not written\n", errors.size(),
                     errors.size() == 1 ? "" : "s", output.c_str());
        return 1;
    }
    std::string why;
    if (!WriteSkinFile(skin, output, why)) {
        std::fprintf(stderr, "veneer-skin: %s: cannot be written: %s\n", output.c_str(),
                     why.c_str());
        return 1;
    }
    return 0;
}

int Decompile(const std::string& file, const std::string& dir) {
    Skin skin;
    std::vector<DesignNote> notes;
    const bool read = ReadSkinFile(file.c_str(), skin, notes);
    for (const DesignNote& n : notes)
        std::fprintf(stderr, "veneer-skin: %s: %s%s%s: %s\n", file.c_str(), n.where.c_str(),
                     n.field.empty() ? "" : ", ", n.field.c_str(), n.text.c_str());
    if (!read) {
        std::fprintf(stderr, "veneer-skin: %s: cannot be read as a skin\n", file.c_str());
        return 1;
    }
    if (!notes.empty())
        std::fprintf(stderr,
                     "veneer-skin: %s: the source form cannot say the above; compiling it gives "
                     "a file that differs there\n",
                     file.c_str());
    std::string why;
    if (!WriteSource(skin, dir, why)) {
        std::fprintf(stderr, "veneer-skin: %s\n", why.c_str());
        return 1;
    }
    return 0;
}

} // namespace veneerskin
