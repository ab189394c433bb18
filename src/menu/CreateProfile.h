// The dialog that names a new player and picks the difficulty, then creates
// the profile, makes it current and loads the player state from it
// (layout mainmenu/profile_create.xml). The main menu opens it without a
// close button while no profile exists; the profiles dialog opens it with one.
//
// Widget ids: 0 the name box ("editbox"), 1 easy and 2 hard ("btneasy",
// "btnhard"), 1000 OK ("btnok"), 1001 close ("btnclose"). The back key, which
// the dialog turns into a press of 1 or 2, only picks a difficulty. The
// message that the name is taken closes by its OK, the back key or Enter.
#pragma once

#include "ui/Dialog.h"

#include <memory>
#include <string>

class guiCheckBox;
class guiEditBox;

class cCreateProfile : public cDialog
{
  public:
    static constexpr const char* kLayoutPath = "mainmenu/profile_create.xml";
    static constexpr int kOkId = 1000;
    static constexpr int kCloseId = 1001;

    explicit cCreateProfile(bool withCloseButton);
    ~cCreateProfile() override;

    void draw() override;
    // Use isDone after it: true in the frame the dialog closed or made a profile.
    bool update(float dt) override;

    // 1 easy, 2 hard: ticks the matching box only.
    void setDifficulty(int difficulty);
    int getDifficulty() const { return m_difficulty; }
    bool isNameExistsShown() const;
    guiEditBox* getNameBox() const { return m_nameBox; }
    guiButtonEx* getOkButton() const { return m_okButton; }

  private:
    // True when the typed name became a profile.
    bool createProfile();

    guiEditBox* m_nameBox = nullptr;
    guiCheckBox* m_easyBox = nullptr;
    guiCheckBox* m_hardBox = nullptr;
    guiButtonEx* m_okButton = nullptr;
    std::unique_ptr<cDialog> m_nameExists;
    int m_difficulty = 1;
};

// True when a profile of that name exists, ignoring the case of ASCII letters.
bool isProfileNameTaken(const std::string& name);
