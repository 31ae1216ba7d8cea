// veneer-skin compile and decompile: a skin's source form to its file and back.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "commands.h"
#include "designio.h"
#include "skinsource.h"
#include "tools/common/files.h"
#include "veneer/platform/base/file.h"
#include "veneer/resfile/chunktags.h"
#include "veneer/resfile/vmkdesign.h"
#include "veneer/resfile/vmkformat.h"
#include "writefailure.h"

namespace fs = std::filesystem;

namespace veneerskin {

namespace {

// The reason a write through file failed, from what the file saw.
std::string FailureOf(const veneertools::NotingFile& file) {
    return WriteFailure(file.LastError());
}

// The same from a writer's exception; a writer that caught the system's error may throw one
// of its own without it.
std::string FailureOf(const veneertools::NotingFile& file, const CFileException& e) {
    return e.m_lOsError <= 0 && file.LastError() > 0 ? FailureOf(file) : WriteFailure(e);
}

// A global group with no bitmaps in it, which the library's writer leaves out.
void WriteEmptyGlobalGroup(CFile& file) {
    const DWORD group[3] = {veneer::kChunkBMPG, 4, 0}; // tag, size, count
    for (DWORD v : group) {
        const BYTE le[4] = {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
        file.Write(le, sizeof le);
    }
}

// Header, info and global group through the library's writers, then the design group, each
// chunk as the skin says the file has it; the file replaces any old one only once all of it
// was written.
bool WriteSkinFile(Skin& skin, const std::string& path, std::string& why) {
    veneertools::NotingFile file;
    try {
        CFileException error;
        if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite, &error)) {
            why = WriteFailure(error);
            return false;
        }
        CVMKFormat format(file);
        if (!format.InitSaveVMKFFile() || (skin.hasInfo && !format.SaveInfoVMKFFile(skin.info))) {
            why = FailureOf(file);
            return false;
        }
        if (skin.globals.GetCount() && !format.SaveGlobalBMPVMKFFile(skin.globals)) {
            why = FailureOf(file);
            return false;
        }
        if (!skin.globals.GetCount() && skin.hasGlobalGroup)
            WriteEmptyGlobalGroup(file);
        CFileException failed;
        if (skin.hasDesignGroup && !veneer::WriteVmkDesignGroup(file, skin.designs, &failed)) {
            why = FailureOf(file, failed);
            return false;
        }
        if (!format.EndSaveVMKFFile(static_cast<DWORD>(file.GetPosition() - 8))) {
            why = FailureOf(file);
            return false;
        }
        file.Commit();
    } catch (const CFileException& e) {
        why = FailureOf(file, e);
        return false;
    }
    return true;
}

// A path as a make rule names it: spaces, '#' and '\' escaped, '$' doubled.
std::string DepfileWord(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == ' ' || c == '#' || c == '\\')
            out += '\\';
        if (c == '$')
            out += '$';
        out += c;
    }
    return out;
}

// "OUTPUT: SOURCE PICTURE...", for a build tool to compile the skin again when any changes.
bool WriteDepfile(const std::string& path, const std::string& output,
                  const std::vector<std::string>& inputs, std::string& why) {
    std::string text = DepfileWord(fs::absolute(output).lexically_normal().string()) + ":";
    for (const std::string& input : inputs)
        text += " \\\n  " + DepfileWord(fs::absolute(input).lexically_normal().string());
    text += "\n";
    veneertools::NotingFile file;
    try {
        CFileException error;
        if (!file.Open(path.c_str(), CFile::modeCreate | CFile::modeWrite, &error)) {
            why = WriteFailure(error);
            return false;
        }
        file.Write(text.data(), static_cast<UINT>(text.size()));
        file.Commit();
    } catch (const CFileException& e) {
        why = WriteFailure(e);
        return false;
    }
    return true;
}

// Removes the directories made for a write that failed, innermost first, if still empty.
void RemoveMade(const std::vector<fs::path>& made) {
    std::error_code ec;
    for (auto it = made.rbegin(); it != made.rend(); ++it)
        fs::remove(*it, ec);
}

// Makes dir's missing parents; each one made is listed, outermost first.
bool MakeParents(const fs::path& dir, std::vector<fs::path>& made, std::string& why) {
    std::vector<fs::path> missing;
    std::error_code ec;
    for (fs::path p = dir.parent_path(); !p.empty() && !fs::exists(p, ec); p = p.parent_path())
        missing.insert(missing.begin(), p);
    for (const fs::path& p : missing) {
        if (!fs::create_directory(p, ec) && ec) {
            why = p.string() + ": cannot be made: " + WriteFailure(ec.value());
            return false;
        }
        made.push_back(p);
    }
    return true;
}

// Moves what was written into tmp to its place in dir: the pictures first, skin.toml last,
// so that no skin.toml ever names a picture that is not there yet.
bool MoveIntoPlace(const fs::path& tmp, const fs::path& dir, std::string& why) {
    std::error_code ec;
    const fs::path bitmaps = dir / "bitmaps";
    if (!fs::exists(bitmaps, ec)) {
        fs::rename(tmp / "bitmaps", bitmaps, ec);
    } else {
        for (const fs::directory_entry& e : fs::directory_iterator(tmp / "bitmaps", ec)) {
            fs::rename(e.path(), bitmaps / e.path().filename(), ec);
            if (ec)
                break;
        }
    }
    if (!ec)
        fs::rename(tmp / "skin.toml", dir / "skin.toml", ec);
    if (ec) {
        why = dir.string() + ": the source cannot be moved into place: " + ec.message();
        return false;
    }
    return true;
}

// The file mode a directory made by mkdir would get under the process's umask.
mode_t DirectoryMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0777 & ~mask;
}

} // namespace

int Compile(const std::string& source, const std::string& output, const std::string& depfile) {
    Skin skin;
    std::vector<SourceError> errors;
    std::vector<std::string> inputs{source};
    if (!ReadSource(source, skin, errors, &inputs)) {
        for (const SourceError& e : errors)
            std::fprintf(stderr, "veneer-skin: %s\n", FormatError(e).c_str());
        std::fprintf(stderr, "veneer-skin: %zu error%s; %s was not written\n", errors.size(),
                     errors.size() == 1 ? "" : "s", output.c_str());
        return 1;
    }
    if (veneertools::OutputIsAnInput("veneer-skin", output, inputs) ||
        (!depfile.empty() && (veneertools::OutputIsAnInput("veneer-skin", depfile, inputs) ||
                              veneertools::OutputIsAnInput("veneer-skin", depfile, {output}))))
        return 2;
    std::string why;
    if (!WriteSkinFile(skin, output, why)) {
        std::fprintf(stderr, "veneer-skin: %s: cannot be written: %s\n", output.c_str(),
                     why.c_str());
        return 1;
    }
    if (!depfile.empty() && !WriteDepfile(depfile, output, inputs, why)) {
        std::fprintf(stderr, "veneer-skin: %s: cannot be written: %s\n", depfile.c_str(),
                     why.c_str());
        return 1;
    }
    return 0;
}

int Decompile(const std::string& file, const std::string& dirName, bool force) {
    const fs::path dir(dirName);
    std::error_code ec;
    // A directory with anything in it may hold work of its own: replacing its source form is
    // asked for, never assumed.
    const bool exists = fs::exists(dir, ec);
    if (exists && !fs::is_directory(dir, ec)) {
        std::fprintf(stderr, "veneer-skin: %s: is not a directory\n", dirName.c_str());
        return 1;
    }
    if (exists && !force && !fs::is_empty(dir, ec)) {
        std::fprintf(stderr,
                     "veneer-skin: %s is not empty; give --force to replace the source form in "
                     "it (skin.toml and bitmaps/), or name a new directory\n",
                     dirName.c_str());
        return 2;
    }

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

    // Written into a fresh directory beside the target and moved into place only when all of
    // it is there, so that a failed write leaves nothing new behind.
    fs::path target = fs::absolute(dir).lexically_normal();
    if (!target.has_filename())
        target = target.parent_path(); // "out/" is "out"
    std::vector<fs::path> made;
    std::string why;
    if (!MakeParents(target, made, why)) {
        std::fprintf(stderr, "veneer-skin: %s\n", why.c_str());
        RemoveMade(made);
        return 1;
    }
    std::string pattern =
        (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) {
        std::fprintf(stderr, "veneer-skin: %s: cannot be made: %s\n", dirName.c_str(),
                     WriteFailure(errno).c_str());
        RemoveMade(made);
        return 1;
    }
    const fs::path tmp(pattern);
    const auto fail = [&](std::string message) {
        // Messages name the files where they were to go, not the temporary directory.
        for (std::size_t at; (at = message.find(tmp.string())) != std::string::npos;)
            message.replace(at, tmp.string().size(), dirName);
        std::fprintf(stderr, "veneer-skin: %s\n", message.c_str());
        fs::remove_all(tmp, ec);
        RemoveMade(made);
        return 1;
    };
    if (!WriteSource(skin, tmp.string(), why))
        return fail(why);
    ::chmod(tmp.c_str(), DirectoryMode());
    ::chmod((tmp / "bitmaps").c_str(), DirectoryMode());

    if (!exists) {
        fs::rename(tmp, target, ec);
        if (ec)
            return fail(dirName + ": cannot be made: " + WriteFailure(ec.value()));
        return 0;
    }
    // Into an existing directory: the input itself may be among the files to be replaced.
    std::vector<std::string> replaced{(dir / "skin.toml").string()};
    for (const fs::directory_entry& e : fs::directory_iterator(tmp / "bitmaps", ec))
        replaced.push_back((dir / "bitmaps" / e.path().filename()).string());
    for (const std::string& r : replaced)
        if (veneertools::OutputIsAnInput("veneer-skin", r, {file})) {
            fail(dirName + ": nothing was replaced");
            return 2;
        }
    if (!MoveIntoPlace(tmp, dir, why))
        return fail(why);
    fs::remove_all(tmp, ec);
    return 0;
}

} // namespace veneerskin
