def balanced(s):
    st = []
    for i in range(len(s)):
        ch = s[i]
        if ch == '(' or ch == '[':
            st.append(ch)
        else:
            if not st:
                return 0
            top = st.pop()
            if ch == ')' and top != '(':
                return 0
            if ch == ']' and top != '[':
                return 0
    return 1 if not st else 0


def main():
    c = 0
    for k in range(20000):
        c += balanced('([()[]])(([[]]))[()()]')
        c += balanced('([()[]])(([[]])[()()]')
    print(c)


main()
