def isort(l):
    i = 1
    while i < len(l):
        v = l[i]
        j = i - 1
        while j >= 0:
            if l[j] <= v:
                break
            l[j + 1] = l[j]
            j = j - 1
        l[j + 1] = v
        i = i + 1


def main():
    l = []
    for i in range(1, 1501):
        l.append('k' + str((i * 7919) % 1500))
    isort(l)
    print(l[0] + ' ' + l[749] + ' ' + l[1499])


main()
