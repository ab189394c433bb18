// A container with two pluggable parts: a factory that turns layout elements
// into widgets (so a panel can understand element names of its own) and a
// command handler that receives the name of every child clicked in it (so the
// logic of a panel lives in a separate object that dispatches on names).
#pragma once

#include "ui/guiUnion.h"

#include <functional>
#include <string>

class cConfigurableGuiUnion;

// The plain factory knows the layout element names of a plain container but
// "scissors". A derived factory checks its own names first and falls back to
// this one.
class cGuiFactoryForUnion
{
  public:
    virtual ~cGuiFactoryForUnion();
    virtual guiObject* create(int id, const Engine::cXML* node, const std::string& elementName);
};

class cCommandHandler
{
  public:
    cCommandHandler() = default;
    cCommandHandler(const cCommandHandler&) = delete;
    cCommandHandler& operator=(const cCommandHandler&) = delete;
    virtual ~cCommandHandler();
    // Every frame in which the owner is updated, after any command of that frame.
    virtual void update(float dt);
    // The name of the clicked child.
    virtual void handleCommand(const std::string& childName) = 0;
    // Records the owner; unless the call comes from the owner, also makes the
    // owner hold this handler. A previous owner that still holds the handler lets
    // go of it, so that one container alone deletes it.
    virtual void attach(cConfigurableGuiUnion* owner, bool fromOwner);

    cConfigurableGuiUnion* getOwner() const { return m_owner; }

  protected:
    cConfigurableGuiUnion* m_owner = nullptr;
};

class cConfigurableGuiUnion : public guiUnion
{
  public:
    // Owns the factory; a null factory means the plain one.
    cConfigurableGuiUnion(int id, cGuiFactoryForUnion* factory);
    ~cConfigurableGuiUnion() override;

    // The guiUnion update; a clicked child's name goes to the command handler,
    // then the handler (the new one, if the command replaced it) is updated. Returns this
    // container's id when a child was clicked, else 0.
    int update(float dt) override;
    guiObject* createObject(const Engine::cXML* node, const std::string& elementName) override;

    virtual const cCommandHandler* getCommandHandler() const;
    virtual cCommandHandler* getCommandHandler();
    // Takes ownership; a different handler replaces (and deletes) the current
    // one. A handler replaced while it is handling a command is deleted once
    // that command has returned.
    virtual void setCommandHandler(cCommandHandler* handler);

  private:
    friend class cCommandHandler;
    // Forgets the handler without deleting it, when it is the one held.
    void dropHandler(const cCommandHandler* handler);
    void runHandler(const std::function<void(cCommandHandler&)>& call);

    cGuiFactoryForUnion* m_factory;
    cCommandHandler* m_commandHandler = nullptr;
    // The handler whose code is running; replaced, it is deleted when it returns.
    cCommandHandler* m_runningHandler = nullptr;
    bool m_runningRetired = false;
};
