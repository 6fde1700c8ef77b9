#pragma once

#include <string>

// Where "ticker.option" and the two registry files are read and written.
// A program folder that can be written keeps them beside the program, so a
// copy of the program anywhere is a portable installation. Otherwise they
// are saved in the user's folder ("~/.config/RssScroda/"), and each file is
// read from whichever of the two folders holds its newer copy: the files an
// installation put beside the program are found until the first save, and
// the user's own copy from then on.
class DataFolders {
public:
    // Folders end in "/". An empty user folder means there is none, and the
    // program folder is used whatever its permissions.
    DataFolders(std::string programFolder, std::string userFolder);
    // The same, told whether the program folder can be written.
    DataFolders(std::string programFolder, std::string userFolder, bool programWritable);
    // The running program's folder and "RssScroda/" in the user's
    // configuration folder.
    static DataFolders ForThisProgram();

    std::string PathToRead(const std::string& fileName) const;
    // Creates the user folder when it is needed and missing.
    std::string PathToWrite(const std::string& fileName) const;

    // Whether the files live beside the program.
    bool Portable() const { return portable_; }
    const std::string& ProgramFolder() const { return programFolder_; }
    const std::string& UserFolder() const { return userFolder_; }

private:
    std::string programFolder_;
    std::string userFolder_;
    bool portable_ = true;
};
