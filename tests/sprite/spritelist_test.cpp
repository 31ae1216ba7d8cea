// The list procedures: appending, unlinking, the exchange sort's order, hit testing,
// lookups, the count check and the alignment records.
#include "sprite_fixtures.h"

namespace veneer::test {
namespace {

// Sprites with only a z-order and a name, in a list the test owns.
class ListTest : public ::testing::Test {
protected:
    // The call log is shared by all tests, so it is emptied here. Otherwise sprites freed by an
    // earlier test would show up in the exact comparison of SelfDestruct calls below.
    void SetUp() override { CallLog().clear(); }
    // The sprite is never created: it has no bitmap, parent or ID of its own, which is enough for
    // the list procedures. Sprites stand in the list in the order of the calls.
    RecSprite* Add(const char* name, DWORD z) {
        RecSprite* s = RecSprite::Make(name);
        s->SetZOrder(z);
        list.AppendNode(s);
        return s;
    }
    // Reads the names front to back through the after links and again back to front through the
    // before links, and expects both to agree, so each use also checks the double linking. The
    // casts hold because Add puts nothing but RecSprite objects in the list.
    std::vector<std::string> Order() const {
        std::vector<std::string> out;
        for (CSprite* s = list.GetFirstNode(); s; s = s->GetAfterNode())
            out.push_back(static_cast<RecSprite*>(s)->name);
        std::vector<std::string> back;
        // Inserting at the front turns the backward walk round, so both vectors read from first to
        // last.
        for (CSprite* s = list.GetLastNode(); s; s = s->GetBeforeNode())
            back.insert(back.begin(), static_cast<RecSprite*>(s)->name);
        EXPECT_EQ(out, back) << "links disagree";
        return out;
    }
    CSpriteList list;
};

TEST_F(ListTest, SortZOrderIsTheExchangeSort) {
    struct Case {
        std::vector<std::pair<const char*, DWORD>> in;
        std::vector<std::string> out;
    };
    // The sort compares each position with every later one and exchanges them when the later
    // z-order is smaller. For x2, y2, z1 the first position passes y as equal, then trades x for
    // z, which gives z, y, x. A stable sort would give z, x, y, so replacing the procedure with
    // one changes the result.
    const Case cases[] = {
        {{{"a", 3}, {"b", 1}, {"c", 2}}, {"b", "c", "a"}},
        // Equal z-orders: the procedure leaves the two 2s reversed.
        {{{"x", 2}, {"y", 2}, {"z", 1}}, {"z", "y", "x"}},
        {{{"p", 1}, {"q", 1}, {"r", 1}}, {"p", "q", "r"}},
        {{{"k", 0xFFFFFFFF}, {"l", 0}}, {"l", "k"}}, // unsigned comparison
        {{{"m", 5}, {"n", 4}, {"o", 3}, {"p", 2}}, {"p", "o", "n", "m"}},
        {{{"one", 1}}, {"one"}},
    };
    for (const Case& c : cases) {
        list.DeleteAllNode(0);
        for (auto [name, z] : c.in)
            Add(name, z);
        list.SortZOrder();
        EXPECT_EQ(Order(), c.out);
        EXPECT_EQ(list.VerifySpriteCount(), 1);
    }
}

TEST_F(ListTest, SortCustomUserGetsTheNodesAtEachPosition) {
    Add("a", 1);
    Add("b", 2);
    Add("c", 3);
    // Descending by z-order, reading the nodes the sort passes.
    list.SortCustomUser([](DWORD_PTR at, DWORD_PTR later) {
        // Returning 1 asks for an exchange. From a, b, c the first position takes b and then c,
        // leaving c, a, b, and the second position then takes b, giving c, b, a.
        return reinterpret_cast<CSprite*>(later)->GetZOrder() >
                       reinterpret_cast<CSprite*>(at)->GetZOrder()
                   ? 1
                   : 0;
    });
    EXPECT_EQ(Order(), (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(ListTest, DetachingAndDeletingClearTheActiveAndHoveredSprite) {
    RecSprite* a = Add("a", 0);
    RecSprite* b = Add("b", 0);
    Add("c", 0);
    EXPECT_EQ(list.GetNextNode(nullptr), a);
    list.SetActiveSprite(a);
    EXPECT_EQ(list.SetMouseOverSprite(b), nullptr);
    // Detaching only unlinks and hands the sprite back. It clears the active sprite because that
    // was a, and leaves b hovered.
    EXPECT_EQ(list.DetachNode(a), a);
    EXPECT_EQ(list.GetActiveSprite(), nullptr);
    EXPECT_EQ(list.GetMouseOverSprite(), b);
    // The detached sprite belongs to the test now, so the test clears its forward link and frees
    // it.
    a->SetAfterNode(nullptr);
    a->SelfDestruct();
    // Unlike DetachNode, this also destroys the sprite, so a hovered pointer left in place would
    // dangle.
    EXPECT_EQ(list.DeleteNode(b), 1);
    EXPECT_EQ(list.GetMouseOverSprite(), nullptr);
    EXPECT_EQ(Order(), (std::vector<std::string>{"c"}));
    EXPECT_EQ(list.DeleteNode(nullptr), 0);
    EXPECT_EQ(list.DetachNode(nullptr), nullptr);
    list.DeleteAllNode(0);
    EXPECT_EQ(list.GetFirstNode(), nullptr);
    EXPECT_EQ(list.GetLastNode(), nullptr);
    EXPECT_EQ(list.GetCount(), 0u);
    // Each sprite is destroyed exactly once: a by the test, b by DeleteNode and c by
    // DeleteAllNode. DetachNode has added no entry.
    EXPECT_EQ(CallLog(),
              (std::vector<std::string>{"a:SelfDestruct", "b:SelfDestruct", "c:SelfDestruct"}));
}

TEST_F(ListTest, LookupsAndTheCountCheck) {
    RecSprite* first = Add("first", 0);
    Add("second", 0);
    // Neither sprite was created, so both answer to ID 0.
    EXPECT_EQ(list.FindSprite(0), first); // IDs used twice: the first wins
    EXPECT_EQ(list.FindSprite(9), nullptr);
    // Null stands for the position past the end, so the node before it is the last one.
    EXPECT_EQ(list.GetPreNode(nullptr), list.GetLastNode());
    EXPECT_EQ(list.VerifySpriteCount(), 1);
    // Linked in behind the list's back: the walk finds one more than the count.
    RecSprite* stray = RecSprite::Make("stray");
    list.GetLastNode()->SetAfterNode(stray);
    // Only the forward link was changed, so the walk meets three sprites while the count says two.
    EXPECT_EQ(list.VerifySpriteCount(), 0);
    // The link has to go before the stray is freed, or the list would lead into freed memory.
    list.GetLastNode()->SetAfterNode(nullptr);
    stray->SelfDestruct();
    // A list forgetting its sprites leaves them alive.
    CSprite* keep = list.GetFirstNode();
    list.DumpAllNode();
    EXPECT_EQ(list.GetCount(), 0u);
    // The sprites keep their links to each other even though the list has forgotten both.
    EXPECT_EQ(keep->GetAfterNode()->GetBeforeNode(), keep);
    // Fetched before the first sprite is freed, because the only way to the second is the link
    // stored in the first.
    CSprite* second = keep->GetAfterNode();
    keep->SelfDestruct();
    second->SelfDestruct();
}

TEST(SpriteTextList, AppendClearsTheLinksFirst) {
    CSpriteTextList texts;
    CSpriteText* a = CSpriteText::CreateSpriteObject();
    CSpriteText* b = CSpriteText::CreateSpriteObject();
    // The links live in the sprites themselves. If AppendNode kept this one, a would lead to b and
    // b back to a, and a walk over the list would never end.
    b->SetAfterTextNode(a); // stale link from an earlier paint
    EXPECT_EQ(texts.AppendNode(a), a);
    EXPECT_EQ(texts.AppendNode(b), b);
    EXPECT_EQ(texts.GetNextTextNode(nullptr), a);
    EXPECT_EQ(texts.GetNextTextNode(a), b);
    EXPECT_EQ(texts.GetNextTextNode(b), nullptr);
    EXPECT_EQ(texts.AppendNode(nullptr), nullptr);
    texts.DumpAllNode();
    EXPECT_EQ(texts.GetFirstTextNode(), nullptr);
    a->SelfDestruct();
    b->SelfDestruct();
}

TEST(SpriteAlignList, RecordsAreFoundUnlinkedAndFreed) {
    CSpriteAlignList aligns;
    CSprite* s1 = CSprite::CreateSpriteObject();
    CSprite* s2 = CSprite::CreateSpriteObject();
    EXPECT_NE(aligns.AppendNode(s1, VMKALIGN_FAR, VMKALIGN_NEAR, CPoint(30, 4)), 0);
    EXPECT_NE(aligns.AppendNode(s2, VMKALIGN_CENTER, VMKALIGN_FAR, CPoint(-5, 8)), 0);
    EXPECT_EQ(aligns.GetCount(), 2u);
    // In this list null has no successor, whereas CSpriteList returns its first node for the same
    // call.
    EXPECT_EQ(aligns.GetNextNode(nullptr), nullptr);
    CSpriteAlignNode* n2 = aligns.FindNode(s2);
    ASSERT_NE(n2, nullptr);
    VMKAlignType x, y;
    n2->GetAlignmentType(x, y);
    EXPECT_EQ(x, VMKALIGN_CENTER);
    EXPECT_EQ(y, VMKALIGN_FAR);
    EXPECT_EQ(n2->GetPointOfInterest(), CPoint(-5, 8));
    // Takes the sprite, not the record. The record is freed but the sprite lives on, so s1 can be
    // looked up again and is freed at the end by the test.
    EXPECT_EQ(aligns.DeleteNode(s1), 1);
    // The pointer fetched earlier is still good: deleting a neighbour moves n2 to the front and
    // clears its before link.
    EXPECT_EQ(aligns.GetFirstNode(), n2);
    EXPECT_EQ(n2->GetBeforeNode(), nullptr);
    EXPECT_EQ(aligns.DeleteNode(s1), 0);
    EXPECT_EQ(aligns.FindNode(nullptr), nullptr);
    s1->SelfDestruct();
    s2->SelfDestruct();
}

} // namespace
} // namespace veneer::test
